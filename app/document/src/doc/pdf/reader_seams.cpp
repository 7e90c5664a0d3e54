#include "document/doc/pdf/reader_seams.h"

namespace iw::document {
namespace {

class CancellingPrompt final : public PasswordPrompt {
public:
    QCoro::Task<bool> ask(PDFLogic&) override { co_return false; }
};

class NoCatalog final : public CatalogDialog {
public:
    QCoro::Task<> show(PDFLogic&, QWidget*) override { co_return; }
};

class NoExcerptMarks final : public ExcerptMarks {
public:
    QCoro::Task<> loadDigest(PDFLogic&) override { co_return; }
    void clearSelection(PDFLogic&) override {}
};

class NoExport final : public ExportLauncher {
public:
    void showExport(PDFLogic&, QWidget*) override {}
};

}  // namespace

ReaderSeams ReaderSeams::withStandIns() const {
    ReaderSeams seams = *this;
    if (!seams.passwordPrompt) seams.passwordPrompt = std::make_shared<CancellingPrompt>();
    if (!seams.catalogDialog) seams.catalogDialog = std::make_shared<NoCatalog>();
    if (!seams.excerptMarks) seams.excerptMarks = std::make_shared<NoExcerptMarks>();
    if (!seams.exportLauncher) seams.exportLauncher = std::make_shared<NoExport>();
    return seams;
}

}  // namespace iw::document
