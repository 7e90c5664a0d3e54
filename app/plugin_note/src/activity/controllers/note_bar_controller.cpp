/*
 * Carries out the note bar's actions: it opens the catalog and jumps to the page picked there, and
 * offers the export dialog the note's pages. It is a single object in the registry that reads the
 * shared NoteState and leaves the jump itself to NotePageShowController.
 */
#include "plugin_note/activity/controllers/note_bar_controller.h"

#include "activity/controllers/total_page_refresh.h"
#include "plugin_note/activity/controllers/note_controller.h"
#include "plugin_note/activity/dialogs/note_bar_dialogs.h"
#include "plugin_note/injection.h"

#include "lib_base/guarded_context.h"

#include <QPointer>

namespace iw::plugin_note {

NoteBarController::NoteBarController(std::shared_ptr<note::NoteRepository> notes,
                                     std::shared_ptr<NotePageShowController> pageShow)
    : noteState_(NoteState::get()),
      pageShow_(std::move(pageShow)),
      totalPageNumUseCase_(std::make_shared<note::GetNoteTotalPageNumUseCase>(std::move(notes))) {
    // Called for its effect: it puts a NoteController in the registry if none is there yet.
    NoteController::get();
}

std::shared_ptr<NoteBarController> NoteBarController::get() {
    auto& registry = DependencyRegistry::instance();
    if (registry.isRegistered<NoteBarController>()) return registry.find<NoteBarController>();
    return registry.put(std::make_shared<NoteBarController>(note::injection::locator().find<note::NoteRepository>(),
                                                            NotePageShowController::get()));
}

QCoro::Task<> NoteBarController::onCatalogClick(QWidget* context) {
    QPointer<NoteBarController> self(this);
    // Runs detached, so the dialog does not wait for the count.
    startDetached(refreshTotalPageNum(totalPageNumUseCase_, noteState_));
    const std::optional<int> page = co_await noteBarDialogs().showCatalogDialog(context);
    // An empty answer means that no page was chosen.
    if (!self || !page) co_return;
    const std::shared_ptr<NotePageShowController> pageShow = pageShow_;
    co_await pageShow->jumpPage(*page);
}

void NoteBarController::exportNote(QWidget* context) {
    QList<int> pages;
    // Pages count from 1: a total of 3 gives 1, 2, 3, and a total of 0 an empty list.
    for (int page = 1; page <= noteState_->totalPageNum(); ++page) pages.append(page);
    startDetached(noteBarDialogs().showExportDialog(context, pages));
}

}  // namespace iw::plugin_note
