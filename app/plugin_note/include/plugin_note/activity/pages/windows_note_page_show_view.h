#pragma once
// The page view of a note window: the current page at the window state's rectangle on grey,
// Left and Right turning pages (alone, not repeated), Control + wheel and pinch zooming, the
// wheel and a drag moving a page larger than the view. A press and release less than 200 ms
// and 5 px apart is a click on the page (a link is followed); the pointing hand shows while
// the pointer is over a link.

#include <plugin_note/activity/controllers/note_page_show_controller.h>
#include "lib_base/ui/key_tracker.h"

#include <QWidget>

namespace iw::plugin_note {

class WindowsNotePageShowView : public QWidget {
    Q_OBJECT
public:
    explicit WindowsNotePageShowView(std::shared_ptr<NotePageShowController> controller, QWidget* parent = nullptr);

    // The keys held in this window; the main page hands its key events here too.
    ui::KeyTracker& keys() { return keys_; }

    bool isOverLink() const { return isOverLink_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    // The view lies below the note bar and the window's top inset.
    QPointF windowPosition(QPointF viewPosition) const;
    void setOverLink(bool over);

    std::shared_ptr<NotePageShowController> controller_;
    ui::KeyTracker keys_;
    QPointF lastDrag_;
    QPointF downPosition_;
    std::int64_t downTime_ = 0;  // ms since the epoch, on iw::clock()
    bool isOverLink_ = false;
};

}  // namespace iw::plugin_note
