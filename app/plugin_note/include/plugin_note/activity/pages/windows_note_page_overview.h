#pragma once
// The page overview ("/page_view"): a full screen of the window's page thumbnails. A press
// picks a page (Control alone held: toggles it), a right press on a selected page offers the
// export, and a double click closes the overview with that page's number as its result.

#include <plugin_note/activity/controllers/windows_note_page_controller.h>
#include <plugin_note/activity/pages/page_screen_frame.h>

#include "lib_base/routing/route_entry.h"

#include <QMenu>
#include <QPointer>



namespace iw::plugin_note {

class WindowsNotePageOverview : public PageScreenFrame {
    Q_OBJECT
public:
    static constexpr int itemMargin = 4;

    explicit WindowsNotePageOverview(std::shared_ptr<WindowsNotePageController> controller, QWidget* parent = nullptr);
    ~WindowsNotePageOverview() override;

    const std::shared_ptr<WindowsNotePageController>& controller() const { return controller_; }
    // The thumbnail's rectangle of a cell (grid coordinates).
    QRect pictureRect(int index) const;
    QMenu* openMenu() const { return menu_; }

private:
    void paintCell(QPainter& painter, int index, const QRect& cell);
    void onPress(QMouseEvent* event);
    void onDoubleClick(QMouseEvent* event);

    std::shared_ptr<WindowsNotePageController> controller_;
    bool isDoubleTapped_ = false;
    QPointer<QMenu> menu_;
};

// The screens of the note window's routes "/page_view" (NotePageView: the overview over the
// window's page list controller) and "/page2_view" (Note2PageView: the page list screen).
QWidget* buildNotePageView(const routing::RouteSettings& settings);
QWidget* buildNote2PageView(const routing::RouteSettings& settings);

}  // namespace iw::plugin_note
