/*
 * Asks for a name in a dialog and creates a knowledge base from it. Confirming starts a detached
 * coroutine that checks and stores the name, puts the new base into a shared slot and closes the
 * dialog. The caller waits for the closing and gets the slot's content, which is empty after a
 * cancel.
 */
#include "knowledge_base/module/base_edit/base_edit_dialog.h"

#include "knowledge_base/module/base_edit/base_name.h"

#include "core/copy_of.h"
#include "lib_base/guarded_context.h"
#include "lib_base/translation.h"
#include "lib_base/ui/byte_length_formatter.h"
#include "lib_base/ui/dialog_presenter.h"
#include "lib_base/ui/message_dialog.h"
#include "lib_base/ui/simple_input_decoration.h"

#include <QLineEdit>
#include <QPointer>
#include <QTimer>

namespace iw::knowledge_base {
namespace {

// Checks and stores the name; closes the dialog with the new base when that succeeds.
QCoro::Task<> create(QPointer<ui::MessageDialog> dialog, DatabaseRepo& repo, QString name,
                     std::shared_ptr<std::optional<db::KnowledgeBaseData>> answer) {
    // The refusal has been shown as a toast by now; the dialog stays open for another try.
    if (!acceptBaseName(name)) co_return;
    std::optional<db::KnowledgeBaseData> made = co_await storeBaseName(repo, std::move(name));
    // The dialog may have gone during the store, which leaves the QPointer null.
    if (!made || !dialog) co_return;
    *answer = std::move(made);
    ui::closeDialog(dialog, true);
}

}  // namespace

QCoro::Task<std::optional<db::KnowledgeBaseData>> BaseEditDialog::show(QWidget* parent, DatabaseRepo& repo) {
    auto* field = new QLineEdit;
    field->setObjectName(QStringLiteral("baseNameField"));
    ui::simpleInputDecoration(field, QString());
    ui::attachByteLengthFormatter(field, ui::ByteLengthFormatter(kBaseNameMaxUnits, {}, ui::ByteMeasure::Utf16Units));
    auto* valid = new ui::ObservableBool(false, field);
    QObject::connect(field, &QLineEdit::textChanged, valid, [valid](const QString& text) { valid->setValue(!text.trimmed().isEmpty()); });

    auto answer = std::make_shared<std::optional<db::KnowledgeBaseData>>();
    // The dialog needs its callbacks and they need the dialog, so they share this slot, filled
    // just below.
    auto dialog = std::make_shared<QPointer<ui::MessageDialog>>();
    auto confirm = [dialog, field, &repo, answer] { startDetached(create(*dialog, repo, field->text().trimmed(), answer)); };
    *dialog = ui::messageDialog2(
        field, valid, [dialog] { ui::closeDialog(*dialog, false); }, confirm, iw::tr(QStringLiteral("digest_knowledge_base_create")));
    (*dialog)->setObjectName(QStringLiteral("baseEditDialog"));
    // Return does not pass through the confirm button, so the test for an empty name is repeated.
    QObject::connect(field, &QLineEdit::returnPressed, field, [field, confirm] {
        if (!field->text().trimmed().isEmpty()) confirm();
    });
    // Deferred to the event loop, since the field is not on screen until showDialog runs.
    QTimer::singleShot(0, field, [field] { field->setFocus(Qt::OtherFocusReason); });
    co_await ui::showDialog(parent, *dialog, ui::Dismissible::No);
    co_return copyOf(*answer);
}

}  // namespace iw::knowledge_base
