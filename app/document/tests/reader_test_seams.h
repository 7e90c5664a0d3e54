#pragma once
// The PDF reader's seams in a test: those the test gives, and for the others a password prompt
// that cancels, a contents dialog and an export that show nothing, and the digest marks.

#include "document/doc/pdf/digest_marks.h"
#include "document/doc/pdf/reader_seams.h"

#include <memory>

namespace iw::document::test {

class CancellingPrompt final : public PasswordPrompt {
public:
    QCoro::Task<bool> ask(PDFLogic&) override { co_return false; }
};

class NoCatalog final : public CatalogDialog {
public:
    QCoro::Task<> show(PDFLogic&, QWidget*) override { co_return; }
};

class NoExport final : public ExportLauncher {
public:
    void showExport(PDFLogic&, ExportFinished, QWidget*) override {}
};

inline ReaderSeams testSeams(ReaderSeams given = {}) {
    if (!given.passwordPrompt) given.passwordPrompt = std::make_shared<CancellingPrompt>();
    if (!given.catalogDialog) given.catalogDialog = std::make_shared<NoCatalog>();
    if (!given.excerptMarks) given.excerptMarks = std::make_shared<DigestMarks>();
    if (!given.exportLauncher) given.exportLauncher = std::make_shared<NoExport>();
    return given;
}

}  // namespace iw::document::test
