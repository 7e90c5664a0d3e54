#pragma once
// The PDF reader's page area, below the title bar: a progress indicator while the controller
// loads; otherwise the page layer (DrawingOnImagePage, or "document_loading" while there is no
// page image) and the mark layer over it, both centred and moved by the controller's pan and
// scaled by its zoom. It turns the pointer, the wheel, touchpad pinches and pans and the arrow
// keys into the controller's calls; points reach the controller in the area's own coordinates,
// which are the window's less the title bar.

#include "document/doc/pdf/doc_controller.h"

#include "lib_base/ui/key_tracker.h"

#include <QLabel>
#include <QWidget>

#include <memory>

namespace iw::ui {
class LoadingSpinner;
}

namespace iw::document {

class DrawingOnImagePage;
class PDFLogic;

class PDFPageArea : public QWidget {
    Q_OBJECT
public:
    explicit PDFPageArea(std::shared_ptr<PDFLogic> logic, QWidget* parent = nullptr);

    // The layers as they stand (null when not shown).
    DrawingOnImagePage* pageLayer() const { return pageLayer_; }
    QWidget* markLayer() const { return markLayer_; }
    QLabel* loadingText() const { return loadingText_; }
    ui::KeyTracker& keys() { return keys_; }
    double gestureBase() const { return gestureBase_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    void rebuild();
    void place();
    void onPinch(double scale);
    void onPan(QPointF pan);

    std::shared_ptr<PDFLogic> logic_;
    DocActions actions_;
    ui::KeyTracker keys_;
    ui::LoadingSpinner* spinner_;
    QLabel* loadingText_;
    DrawingOnImagePage* pageLayer_ = nullptr;
    QWidget* markLayer_;
    QPointF lastDrag_;
    QPointF downPoint_;
    // The base of touchpad pinches: each pinch multiplies it.
    double gestureBase_ = 1;
};

}  // namespace iw::document
