#pragma once
// The repositories and data sources of the note data layer besides the note ones (the
// recognition languages' have headers of their own). Each holds what it is made with; their
// operations come with the features that use them.

#include <plugin_note/data/database/db_datasource.h>
#include <plugin_note/data/pdf_data_source.h>
#include <plugin_note/data/repositories/pdf_repository_imp.h>
#include <plugin_note/data/repositories/myscript_repository_impl.h>
#include <plugin_note/data/repositories/windows_repository_impl.h>

#include <lib_base/http_manager.h>

#include <memory>

namespace iw::note {

// The note package's network source over the shared HTTP client (made at its first use).
class NetDataSource {
public:
    explicit NetDataSource(http::HttpClient& client) : client_(&client) {}
    http::HttpClient& client() const { return *client_; }

private:
    http::HttpClient* client_;
};

class NetRepository {};

// Keeps nothing: it only makes sure the network source exists.
class NetRepositoryImpl : public NetRepository {};

}  // namespace iw::note
