#pragma once
// The controller of the note bar's own actions: the catalog (a page chosen there is shown) and
// the export of the note's pages. Registered with the note route and removed with it, like the
// note controller, which its construction makes sure exists.

#include <plugin_note/activity/controllers/note_page_show_controller.h>
#include <plugin_note/activity/states/note_state.h>
#include <plugin_note/domain/usecases/note_info_usecases.h>

#include "lib_base/dependency_registry.h"

#include <QObject>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <memory>

namespace iw::plugin_note {

class NoteBarController : public QObject, public Lifecycle {
    Q_OBJECT
public:
    NoteBarController(std::shared_ptr<note::NoteRepository> notes, std::shared_ptr<NotePageShowController> pageShow);

    // The registered controller, else a new one over the window's data layer.
    static std::shared_ptr<NoteBarController> get();

    // Refreshes the page count (without waiting) and shows the catalog over the context;
    // completes once the page chosen there, if any, is shown.
    QCoro::Task<> onCatalogClick(QWidget* context);
    // Offers pages 1 to the page count for export (none when the count is 0).
    void exportNote(QWidget* context);

private:
    std::shared_ptr<NoteState> noteState_;
    std::shared_ptr<NotePageShowController> pageShow_;
    std::shared_ptr<note::GetNoteTotalPageNumUseCase> totalPageNumUseCase_;
};

}  // namespace iw::plugin_note
