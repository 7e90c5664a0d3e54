/*
 * Gives the note bar one replaceable object through which it opens the catalog, language and
 * export dialogs. A default implementation is created on first use, and setNoteBarDialogs can swap
 * in another.
 */
#include "plugin_note/activity/dialogs/note_bar_dialogs.h"

#include "plugin_note/activity/controllers/select_lang_controller.h"
#include "plugin_note/activity/dialogs/dialog_utils.h"
#include "plugin_note/activity/dialogs/export_dialog.h"
#include "plugin_note/activity/dialogs/select_lang_dialog.h"

#include "lib_base/ui/dialog_presenter.h"

namespace iw::plugin_note {
namespace {

class WindowNoteBarDialogs : public NoteBarDialogs {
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
        // Lives in the coroutine frame, so it outlasts the wait for show().
        const ExportDialog dialog(std::move(pages));
        co_await dialog.show(context);
    }
};

// Returns a reference to the static pointer itself, which is how the setter replaces it.
std::shared_ptr<NoteBarDialogs>& installed() {
    static std::shared_ptr<NoteBarDialogs> dialogs = std::make_shared<WindowNoteBarDialogs>();
    return dialogs;
}

}  // namespace

// Do not keep the reference across setNoteBarDialogs, which may destroy the object behind it.
NoteBarDialogs& noteBarDialogs() { return *installed(); }

// Passing null restores the default dialogs.
void setNoteBarDialogs(std::shared_ptr<NoteBarDialogs> dialogs) {
    installed() = dialogs ? std::move(dialogs) : std::make_shared<WindowNoteBarDialogs>();
}

}  // namespace iw::plugin_note
