/*
 * Asks for a page number and moves a paged reader there. Any number is accepted and brought into
 * the document's range, so there is no error message. The dialog stays open while the page loads
 * and closes afterwards.
 */
#include "document/doc/reader/page_entry_dialog.h"

#include "document/doc/reader/paged_reader_logic.h"

#include "lib_base/guarded_context.h"
#include "lib_base/translation.h"
#include "lib_base/ui/dialog_presenter.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace iw::document {

PageEntryDialog::PageEntryDialog(PagedReaderLogic& logic, int total, QWidget* parent)
    : QDialog(parent), logic_(logic), total_(total), field_(new QLineEdit) {
    setObjectName(QStringLiteral("pageEntryDialog"));
    auto* title = new QLabel(iw::tr(QStringLiteral("document_tip_input_page")));
    title->setObjectName(QStringLiteral("pageEntryTitle"));
    title->setStyleSheet(QStringLiteral("font-size: 18px; color: black;"));
    field_->setObjectName(QStringLiteral("pageEntryField"));
    // The pattern also accepts an empty field, which submit has to handle.
    field_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), field_));
    field_->setInputMethodHints(Qt::ImhDigitsOnly);
    field_->setStyleSheet(QStringLiteral("QLineEdit { background: palette(window); border: none; border-radius: 4px;"
                                         " padding: 12px 16px; }"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 24);
    column->setSpacing(16);
    column->addWidget(title);
    column->addWidget(field_);
    setMinimumWidth(320);
    connect(field_, &QLineEdit::returnPressed, this, &PageEntryDialog::submit);
    field_->setFocus();
}

// Returns an index from 0, or nothing for empty text. With a total of 12, "0" and "1" give 0, "5"
// gives 4, and "40" or a number too long for 64 bits gives 11. With a total of 0 the result is 0.
std::optional<int> PageEntryDialog::pageOf(const QString& text, int total) {
    if (text.isEmpty()) return std::nullopt;
    // Digits only: a text that does not fit a number is past every total.
    bool fits = false;
    const qint64 number = text.toLongLong(&fits);
    if (!fits || number > total) return std::max(0, total - 1);
    return number == 0 ? 0 : int(number) - 1;
}

void PageEntryDialog::submit() {
    const std::optional<int> page = pageOf(field_->text(), total_);
    if (!page) return;
    logic_.setCurrentPage(*page);
    QPointer<PageEntryDialog> self(this);
    // The lambda captures nothing: it is a temporary, and its captures would be gone when the
    // coroutine resumes, while parameters are kept in the coroutine's frame.
    startDetached([](PagedReaderLogic& logic, QPointer<PageEntryDialog> shown) -> QCoro::Task<> {
        QPointer<PagedReaderLogic> reader(&logic);
        co_await logic.loadPage();
        // The reader or the dialog may have been destroyed during the load, for instance when the
        // user dismissed the dialog.
        if (reader && shown) ui::closeDialog(shown, true);
    }(logic_, self));
}

PageEntryDialog* showPageEntryDialog(PagedReaderLogic& logic, int total, QWidget* parent) {
    auto* dialog = new PageEntryDialog(logic, total);
    startDetached([](QWidget* over, PageEntryDialog* shown) -> QCoro::Task<> {
        co_await ui::showDialog(over, shown, ui::Dismissible::Yes);
    }(parent, dialog));
    return dialog;
}

}  // namespace iw::document
