#include "plugin_note/activity/dialogs/note_bar_dialogs.h"

#include "plugin_note/activity/controllers/select_lang_controller.h"
#include "plugin_note/activity/dialogs/dialog_utils.h"
#include "plugin_note/activity/dialogs/select_lang_dialog.h"
#include "lib_base/ui/stand_in_dialog.h"
#include "plugin_note/activity/states/note_state.h"

#include "lib_base/ui/dialog_presenter.h"

namespace iw::plugin_note {
namespace {

// The dialogs are made before the awaits: GCC 12 mishandles braced lists inside coroutines.
ui::StandInDialog* standIn(const QString& name, const QVariantMap& values = QVariantMap()) {
    return new ui::StandInDialog(name, values);
}

QVariantMap pagesOf(const QList<int>& pages) {
    QVariantList values;
    for (const int page : pages) values.append(page);
    return {{QStringLiteral("pages"), values}};
}

class StandInNoteBarDialogs : public NoteBarDialogs {
public:
    QCoro::Task<std::optional<int>> showCatalogDialog(QWidget* context) override {
        return dialog_utils::showCatalogDialog(context);
    }
    QCoro::Task<> showSelectLangDialog(QWidget* context) override {
        auto* dialog = new SelectLangDialog(SelectLangController::get());
        QCoro::Task<std::optional<bool>> showing = ui::showDialog(context ? context->window() : nullptr, dialog, ui::Dismissible::Yes);
        co_await std::move(showing);
    }
    QCoro::Task<> showExportDialog(QWidget* context, QList<int> pages) override {
        ui::StandInDialog* dialog = standIn(QStringLiteral("ExportDialog"), pagesOf(pages));
        co_await ui::showDialog(context, dialog, ui::Dismissible::No);
    }
};

std::shared_ptr<NoteBarDialogs>& installed() {
    static std::shared_ptr<NoteBarDialogs> dialogs = std::make_shared<StandInNoteBarDialogs>();
    return dialogs;
}

}  // namespace

NoteBarDialogs& noteBarDialogs() { return *installed(); }

void setNoteBarDialogs(std::shared_ptr<NoteBarDialogs> dialogs) {
    installed() = dialogs ? std::move(dialogs) : std::make_shared<StandInNoteBarDialogs>();
}

}  // namespace iw::plugin_note
