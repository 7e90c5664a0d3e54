#pragma once
// The controller of a note window's page: reads the route's parameters, opens the note behind
// the loading indicator (20 s time-out), fills the window's states, shows a tips dialog on a
// failure or the time-out (whose confirmation leaves the route and ends a secondary window),
// takes the window's size into the window state and cleans up when the route closes. Opening a
// note other than the one shown first empties what the window shows of that one (name, page
// numbers, page, page list), so a failed open shows nothing of another note. After an
// open it loads the recognition languages and the page's links; either failing is logged and
// the note shows all the same (no links, the languages as they were).

#include <plugin_note/activity/controllers/note_neighbours.h>
#include <plugin_note/activity/states/current_page_state.h>
#include <plugin_note/activity/states/note_state.h>
#include <plugin_note/activity/states/note_window_state.h>
#include <plugin_note/domain/usecases/open_note_usecase.h>

#include "lib_base/dependency_registry.h"
#include "lib_base/routing/route_entry.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

namespace iw::plugin_note {

// The height of the note bar above the page view.
inline constexpr int noteBarHeight = 48;

class NoteController : public QObject, public Lifecycle {
    Q_OBJECT
public:
    // Over the window's own neighbours.
    explicit NoteController(std::shared_ptr<note::NoteRepository> notes);
    NoteController(std::shared_ptr<note::NoteRepository> notes, NoteNeighbours neighbours);

    // The registered controller, else a new one over the window's data layer, registered with
    // the current route.
    static std::shared_ptr<NoteController> get();

    // The route the page was opened with and the page (the dialogs' parent); set by the page.
    void setRoute(routing::RouteSettings route) { route_ = std::move(route); }
    void setPage(QWidget* page) { page_ = page; }

    void onReady() override;
    void onClose() override;

    struct OpenArguments {
        std::optional<QString> notePath{};
        std::optional<QString> myscriptPath{};
        std::optional<int> pageNum{};
    };
    // Completes once the open's result was handled (a failure dialog is not awaited).
    QCoro::Task<> openNote(OpenArguments arguments);

    // Loads the recognition resources into the folder (absent or empty: nothing) and, once they
    // are, replaces the note's languages by those installed.
    QCoro::Task<> loadLang(std::optional<QString> myscriptPath);

    // The page view's area: the window less the note bar and both insets.
    void setWidowsSize(QSize window, int topInset = 0, int bottomInset = 0);

    // Asks for a page to jump to, over the given widget; its jump goes to jump (the page view's).
    void showPageJumpDialog(QWidget* context, std::function<void(int)> jump);

    // A whole decimal page number within 1..the page count.
    bool _checkPageNum(const QString& text) const;

    const std::shared_ptr<NoteState>& noteState() const { return noteState_; }
    const std::shared_ptr<CurrentPageState>& currentPageState() const { return currentPageState_; }
    const std::shared_ptr<NoteWindowState>& windowState() const { return windowState_; }

signals:
    // The page's images or the note changed: the main page and the page view repaint.
    void notePaint();
    // The window state took a new size.
    void updated();

private:
    void applyOpened(note::OpenNoteResponse response, QList<note::LinkEntity> links);
    void forgetShownNote(const QString& nextPath);
    QCoro::Task<QList<note::LinkEntity>> linksOrNone(QString notePath, int pageNum);
    void showTipsThenLeave(const QString& text);
    void _closeWindow();
    void _clearCache();

    std::shared_ptr<NoteState> noteState_;
    std::shared_ptr<CurrentPageState> currentPageState_;
    std::shared_ptr<NoteWindowState> windowState_;
    std::shared_ptr<note::NoteRepository> notes_;
    std::shared_ptr<note::OpenNoteUseCase> openNoteUseCase_;
    NoteNeighbours neighbours_;
    routing::RouteSettings route_;
    QPointer<QWidget> page_;
};

}  // namespace iw::plugin_note
