#pragma once
// The repositories and data sources of the note data layer besides the note ones (the
// recognition languages' have headers of their own). Each holds what it is made with; their
// operations come with the features that use them.

#include <plugin_note/data/database/db_datasource.h>
#include <plugin_note/data/repositories/myscript_repository_impl.h>
#include <plugin_note/data/repositories/windows_repository_impl.h>

#include <lib_base/http_manager.h>

#include <pdf_engine_binding/pdf_engine.h>

#include <memory>

namespace iw::note {

// Keeps the window's PDF engine instance for the window's life.
class PdfDataSource {
public:
    explicit PdfDataSource(MuPdfInst* engine) : engine_(engine) {}
    ~PdfDataSource();
    PdfDataSource(const PdfDataSource&) = delete;
    PdfDataSource& operator=(const PdfDataSource&) = delete;

    MuPdfInst* engine() const { return engine_; }

private:
    MuPdfInst* engine_;
};

// The note package's network source over the shared HTTP client (made at its first use).
class NetDataSource {
public:
    explicit NetDataSource(http::HttpClient& client) : client_(&client) {}
    http::HttpClient& client() const { return *client_; }

private:
    http::HttpClient* client_;
};

class PdfRepository {};
class NetRepository {};

class PdfRepositoryImp : public PdfRepository {
public:
    explicit PdfRepositoryImp(std::shared_ptr<PdfDataSource> source) : source_(std::move(source)) {}

private:
    std::shared_ptr<PdfDataSource> source_;
};

// Keeps nothing: it only makes sure the network source exists.
class NetRepositoryImpl : public NetRepository {};

}  // namespace iw::note
