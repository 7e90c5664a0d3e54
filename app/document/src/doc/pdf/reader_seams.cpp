/*
 * Fills the empty places in a set of reader collaborators, so that PDFLogic can call through them
 * without testing for null. The replacements for prompt, catalogue and export do nothing, or
 * answer false; the one for excerpt marks is a working DigestMarks.
 */
#include "document/doc/pdf/reader_seams.h"

#include "document/doc/pdf/digest_marks.h"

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

class NoExport final : public ExportLauncher {
public:
    void showExport(PDFLogic&, ExportFinished, QWidget*) override {}
};

}  // namespace

// Works on a copy: the original keeps its empty places, and collaborators already set are shared,
// not replaced.
ReaderSeams ReaderSeams::withStandIns() const {
    ReaderSeams seams = *this;
    if (!seams.passwordPrompt) seams.passwordPrompt = std::make_shared<CancellingPrompt>();
    if (!seams.catalogDialog) seams.catalogDialog = std::make_shared<NoCatalog>();
    if (!seams.excerptMarks) seams.excerptMarks = std::make_shared<DigestMarks>();
    if (!seams.exportLauncher) seams.exportLauncher = std::make_shared<NoExport>();
    return seams;
}

}  // namespace iw::document
