#pragma once
// The page view of a note window: the current page at the window state's rectangle on grey,
// Left and Right turning pages (alone, not repeated), Control + wheel and pinch zooming, the
// wheel and a drag moving a page larger than the view.

#include <plugin_note/activity/controllers/note_page_show_controller.h>
#include <plugin_note/activity/pages/key_tracker.h>

#include <QWidget>

namespace iw::plugin_note {

class WindowsNotePageShowView : public QWidget {
    Q_OBJECT
public:
    explicit WindowsNotePageShowView(std::shared_ptr<NotePageShowController> controller, QWidget* parent = nullptr);

    // The keys held in this window; the main page hands its key events here too.
    KeyTracker& keys() { return keys_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    std::shared_ptr<NotePageShowController> controller_;
    KeyTracker keys_;
    QPointF lastDrag_;
};

}  // namespace iw::plugin_note
