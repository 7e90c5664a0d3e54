#pragma once
// The page list screen ("/page2_view"): the window's pages as a grid of thumbnails, where the
// user selects pages (double click), opens one (click), deletes, copies, cuts and exports the
// selected pages through the page menu, pastes pages at a chosen place through the paste menu,
// and drags selected pages inside the list or to another note window. The paste menu opens
// after a cut or copy of this window and also whenever the clipboard offers pages (cut or
// copied in another window). Positions are in this screen's coordinates; the auto-scroll of a
// drag runs on iw::clock().

#include <plugin_note/activity/controllers/windows_note_page_controller.h>
#include <plugin_note/activity/pages/page_screen_frame.h>

#include <QPointF>
#include <QMenu>
#include <QPointer>

#include <memory>
#include <optional>



namespace iw::plugin_note {

class WindowsNotePageView : public PageScreenFrame {
    Q_OBJECT
public:
    static constexpr int gapWidth = 10;
    static constexpr int markerWidth = 4;
    static constexpr QSize pictureSize{123, 164};
    static constexpr int scrollZone = 40;
    static constexpr int scrollStep = 12;

    explicit WindowsNotePageView(std::shared_ptr<WindowsNotePageController> controller, QWidget* parent = nullptr);
    ~WindowsNotePageView() override;

    const std::shared_ptr<WindowsNotePageController>& controller() const { return controller_; }

    // The list index a drop at the position goes to (after the last page on the right half
    // of the last cell), or -1 outside every built cell.
    int _getPointIndex(QPointF position) const;
    // True when the position lies in no built cell.
    bool _checkRightClickOutSide(QPointF position) const;
    void _onMove(QPointF position);
    void _maybeScroll();

    int insertIndex() const { return insertIndex_; }
    void setInsertIndex(int index);
    bool isScrolling() const { return isScrolling_; }
    // The menu shown now, if any.
    QMenu* openMenu() const { return menu_; }
    // The picture's rectangle of a cell (grid coordinates).
    QRect pictureRect(int index) const;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void paintCell(QPainter& painter, int index, const QRect& cell);
    void onPress(QMouseEvent* event);
    void onRelease(QMouseEvent* event);
    void onMouseMove(QMouseEvent* event);
    void onDoubleClick(QMouseEvent* event);
    bool mayPaste() const;
    void _showPopMenu(QPoint globalPosition);
    void _showPastPopMenu(QPoint globalPosition, int index);
    void showMenu(QMenu* menu, QPoint globalPosition);
    void scrollBy(int delta, std::chrono::milliseconds duration);
    QCoro::Task<> startDrag(note::SharedPageInfo entry);
    QCoro::Task<> handleDrop(QByteArray value, QPointF position);

    std::shared_ptr<WindowsNotePageController> controller_;
    int insertIndex_ = -1;
    double listHeight_ = 0;
    bool scrollUp_ = false;
    bool scrollDown_ = false;
    bool isScrolling_ = false;
    std::optional<QPointF> dropStartPosition_;
    QPointer<QMenu> menu_;
    // The pressed cell and where, for a drag; the pending single click of a picture.
    std::optional<QPoint> pressPosition_;
    int pressIndex_ = -1;
    bool dragging_ = false;
    std::shared_ptr<bool> pendingClick_;
};

}  // namespace iw::plugin_note
