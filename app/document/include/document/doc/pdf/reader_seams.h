#pragma once
// What the PDF reader's controller leaves to the reader's other features, each behind a small
// interface: the password prompt, the contents dialog, the excerpt marks and selection, and the
// export dialog. The reader's route gives its own (readerSeams, pdf_binding.h).

#include <QPointF>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

namespace iw::document {

class PDFLogic;

class PasswordPrompt {
public:
    virtual ~PasswordPrompt() = default;
    // Asks for the open document's password; true once the engine accepted one (the prompt
    // stores it in the controller's documentPassword).
    virtual QCoro::Task<bool> ask(PDFLogic& logic) = 0;
};

class CatalogDialog {
public:
    virtual ~CatalogDialog() = default;
    // Shows the contents over the context and completes when it closes.
    virtual QCoro::Task<> show(PDFLogic& logic, QWidget* context) = 0;
};

class ExcerptMarks {
public:
    virtual ~ExcerptMarks() = default;
    // Marks the excerpts taken from the current page.
    virtual QCoro::Task<> loadDigest(PDFLogic& logic) = 0;
    // Drops the selection, its menu and its structured-text page.
    virtual void clearSelection(PDFLogic& logic) = 0;
    // Whether the page-area point lies on a text line of the page.
    virtual bool isStructText(const PDFLogic& logic, QPointF point) = 0;
    // Selects between the pointer-down and the current pointer point; the menu on release.
    virtual QCoro::Task<> selectText(PDFLogic& logic, QWidget* context, bool showMenu) = 0;
    // A tap at the pointer point.
    virtual QCoro::Task<> handleTapUp(PDFLogic& logic, QWidget* context) = 0;
};

// Told the written file's path when an export into the sync folder succeeds.
using ExportFinished = std::function<void(const QString& path)>;

class ExportLauncher {
public:
    virtual ~ExportLauncher() = default;
    virtual void showExport(PDFLogic& logic, ExportFinished onFinished, QWidget* context) = 0;
};

struct ReaderSeams {
    std::shared_ptr<PasswordPrompt> passwordPrompt{};
    std::shared_ptr<CatalogDialog> catalogDialog{};
    std::shared_ptr<ExcerptMarks> excerptMarks{};
    std::shared_ptr<ExportLauncher> exportLauncher{};
};

}  // namespace iw::document
