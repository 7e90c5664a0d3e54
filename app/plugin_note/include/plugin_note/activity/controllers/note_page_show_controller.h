#pragma once
// The controller of a note window's page view: turning and jumping pages (through the page
// cache), moving the page when it is larger than the view, zooming by wheel and pinch, and
// turning window positions into page-view positions.

#include <plugin_note/activity/controllers/note_controller.h>
#include <plugin_note/domain/db_repository.h>
#include <plugin_note/domain/usecases/note_info_usecases.h>
#include <plugin_note/domain/usecases/turn_page_usecase.h>

#include <QObject>
#include <QPointF>

namespace iw::plugin_note {

class NotePageShowController : public QObject, public Lifecycle {
    Q_OBJECT
public:
    NotePageShowController(std::shared_ptr<note::NoteRepository> notes, std::shared_ptr<note::DBRepository> database);

    // The registered controller, else a new one over the window's data layer.
    static std::shared_ptr<NotePageShowController> get();

    // Shows that page (numbers below 1 do nothing); the zoom is reset.
    QCoro::Task<> jumpPage(int pageNum);
    // The next (+1) or previous (-1) page, when the note has it.
    QCoro::Task<> turnPage(int step);
    // Refreshes the page count (without waiting), opens the page overview ("/page_view") and
    // shows the page it was closed with, if any.
    QCoro::Task<> onPagesThumbClick();

    void onPageMove(QPointF delta);
    // Scrolls by the wheel's delta / -10.
    void onPageMouseRollMove(QPointF scrollDelta);
    // One wheel step: up zooms in by 1.1, otherwise out by 0.9.
    void onPageMouseScale(double scrollDeltaY);
    // A pinch factor, clamped to 0.98..1.02.
    void onAndroidPageScale(double factor);
    void resetNoteSize();

    // Window coordinates to page-view coordinates: below the note bar and the top inset.
    QPointF _getLocalPosition(QPointF windowPosition) const;

signals:
    // The page's position, size or images changed.
    void changed();

private:
    std::shared_ptr<NoteWindowState> windowState_;
    std::shared_ptr<CurrentPageState> currentPageState_;
    std::shared_ptr<NoteState> noteState_;
    std::shared_ptr<note::TurnPageUseCase> turnPageUseCase_;
    std::shared_ptr<note::GetNoteTotalPageNumUseCase> totalPageNumUseCase_;
};

}  // namespace iw::plugin_note
