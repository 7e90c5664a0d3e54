// The PDF reader's page-jump dialog: a number field, cancel, and confirm while the field holds
// text; a page outside the document keeps the dialog with a toast. navigatorPop closes it, or the
// catalogue after a panel's move.

#include "document/doc/pdf/pdf_logic.h"

#include "lib_base/guarded_context.h"
#include "lib_base/translation.h"
#include "lib_base/ui/catalog_panel.h"
#include "lib_base/ui/dialog_presenter.h"
#include "lib_base/ui/message_dialog.h"
#include "lib_base/ui/observable_bool.h"
#include "lib_base/ui/toast_util.h"

#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace iw::document {

// Both ways to confirm, the button and the Return key, end in confirmPageInput. The validator
// accepts an empty string, so emptiness is tracked apart from it: each edit stores the text in
// pageInput_ and updates inputValid, which is parented to the field and goes with it.
ui::MessageDialog* PDFLogic::showPageDialog(QWidget* parent, PageDialogOptions options) {
    pageInput_.clear();
    auto* field = new QLineEdit;
    field->setObjectName(QStringLiteral("pageInputField"));
    field->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), field));
    field->setStyleSheet(QStringLiteral("QLineEdit { background: palette(window); border: none; border-radius: 4px;"
                                        " padding: 12px 16px; }"));
    auto* inputValid = new ui::ObservableBool(false, field);
    connect(field, &QLineEdit::textChanged, inputValid, [this, inputValid](const QString& text) {
        pageInput_ = text;
        inputValid->setValue(!text.isEmpty());
    });

    QPointer<QLineEdit> input(field);
    // A total given by the caller takes the place of the reader's own page count as the upper
    // bound.
    const int total = options.total.value_or(pageCount_);
    ui::MessageDialog* dialog = ui::messageDialog2(
        field, inputValid,
        [this, input, clears = options.cancelClears] {
            // Closing may take the field with it, so the guarded pointer is tested after the pop,
            // before the clear.
            navigatorPop();
            if (clears && input) input->clear();
        },
        [this, input, total] {
            if (input) confirmPageInput(input->text(), total);
        },
        iw::tr(QStringLiteral("document_tip_input_page")));
    connect(field, &QLineEdit::returnPressed, dialog, [this, input, total] {
        if (input) confirmPageInput(input->text(), total);
    });
    // confirmPageInput and navigatorPop reach the dialog through this member.
    pageDialog_ = dialog;
    field->setFocus();
    startDetached([](QWidget* over, ui::MessageDialog* shown) -> QCoro::Task<> {
        co_await ui::showDialog(over, shown, ui::Dismissible::Yes);
    }(parent, dialog));
    return dialog;
}

// Takes the page as the user counts, from 1. With a total of 12, "12" becomes index 11, while "0",
// "13" and a number too large for an int show the toast and leave the dialog open for another try.
void PDFLogic::confirmPageInput(const QString& text, int total) {
    bool isNumber = false;
    const int page = text.toInt(&isNumber);
    if (!isNumber || page < 1 || page > total) {
        ui::toast_util::showToast(iw::tr(QStringLiteral("document_invaild_page")));
        return;
    }
    setCurrentPage(page - 1);
    startDetached(loadPage());
    if (pageDialog_) ui::closeDialog(pageDialog_, true);
}

void PDFLogic::navigatorPop() {
    if (pageDialog_) ui::closeDialog(pageDialog_, std::nullopt);
    if (catalogue_) catalogue_->closeWith(std::nullopt);
    isJumping_ = false;
}

// Remembers the panel at once but closes it after the delay. The delayed navigatorPop also closes
// a page dialog that is open by then.
void PDFLogic::popCatalogueLater(ui::CatalogOverlay* catalogue) {
    catalogue_ = catalogue;
    debouncer_.debounce(QStringLiteral("navigatorPop"), kPanelCloseDelay, [this] { navigatorPop(); });
}

}  // namespace iw::document
