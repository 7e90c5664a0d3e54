#include "plugin_note/activity/dialogs/select_lang_dialog.h"

#include "plugin_note/activity/states/note_state.h"

#include "lib_base/guarded_context.h"
#include "lib_base/translation.h"
#include "lib_base/ui/dialog_presenter.h"

#include <QLabel>
#include <QVBoxLayout>

namespace iw::plugin_note {

SelectLangDialog::SelectLangDialog(const QList<note::LangEntity>& languages, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("selectLangDialog"));
    auto* column = new QVBoxLayout(this);
    auto* title = new QLabel(iw::tr(QStringLiteral("txt_recognition_lang")));
    title->setObjectName(QStringLiteral("selectLangTitle"));
    column->addWidget(title);
    for (const note::LangEntity& language : languages) {
        const QString name = iw::tr(language.value);
        auto* entry = new QLabel(language.isCurrent ? name + QStringLiteral("  •") : name);
        entry->setObjectName(QStringLiteral("selectLangEntry"));
        column->addWidget(entry);
    }
}

void showSelectLangDialog(QWidget* context) {
    auto* dialog = new SelectLangDialog(NoteState::get()->langList());
    startDetached([](QWidget* context, QDialog* dialog) -> QCoro::Task<> {
        co_await ui::showDialog(context, dialog, ui::Dismissible::Yes);
    }(context, dialog));
}

}  // namespace iw::plugin_note
