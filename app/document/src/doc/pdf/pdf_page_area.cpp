/*
 * Shows the current page with its mark picture on top and turns keys, wheel, mouse and gestures
 * into calls on PDFLogic. Input changes the logic's state, the logic signals, and the rebuild step
 * compares that state with the widgets in place and replaces or moves them. The page picture and
 * the mark layer are sized separately, the one by the page and the other by the tablet-shaped box,
 * but share the same centre and pan offset. The held keys are tracked here because the wheel's
 * meaning depends on them.
 */
#include "document/doc/pdf/pdf_page_area.h"

#include "document/doc/pdf/pdf_logic.h"
#include "document/doc/utils/drawing_on_image_page.h"

#include "lib_base/translation.h"
#include "lib_base/ui/loading_spinner.h"

#include <QNativeGestureEvent>
#include <QPainter>
#include <QWheelEvent>

#include <cmath>

namespace iw::document {
namespace {

// A press and release closer than this make a tap.
constexpr double kTapPixels = 5;

// The mark page's picture fitted ("contain") into the layer.
class MarkLayer : public QWidget {
public:
    // Mouse events pass through the layer, so hover, drag and tap reach the area beneath. The
    // logic is held by reference; the parent area shares its ownership.
    explicit MarkLayer(const PDFLogic& logic, QWidget* parent) : QWidget(parent), logic_(logic) {
        setObjectName(QStringLiteral("markLayer"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    // The picture keeps its proportions and is centred: 300 by 400 in a 600 by 600 layer is drawn
    // 450 by 600, starting at x = 75.
    void paintEvent(QPaintEvent* /*event*/) override {
        const QImage& mark = logic_.markImage();
        if (mark.isNull()) return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const QSizeF fitted = QSizeF(mark.size()).scaled(size(), Qt::KeepAspectRatio);
        painter.drawImage(QRectF(QPointF((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted), mark);
    }

private:
    const PDFLogic& logic_;
};

// Centres a box in the area and then shifts it by the pan: a width of 600 in an area of 1000 with
// offset 20 starts at 220. A box larger than the area gets a negative start and is cut off on both
// sides.
QRect boxAt(double areaWidth, double areaHeight, double width, double height, const PDFLogic& logic) {
    const double left = (areaWidth - width) / 2 + logic.offsetX();
    const double top = (areaHeight - height) / 2 + logic.offsetY();
    return QRectF(left, top, width, height).toRect();
}

}  // namespace

// The members after logic_ read logic_ and not the parameter, which has been moved from, so logic_
// must be initialised before them.
PDFPageArea::PDFPageArea(std::shared_ptr<PDFLogic> logic, QWidget* parent)
    : QWidget(parent),
      logic_(std::move(logic)),
      actions_{DocController(QStringLiteral("prevPage"), [logic = logic_.get()] { logic->prevPage(); }),
               DocController(QStringLiteral("nextPage"), [logic = logic_.get()] { logic->nextPage(); })},
      spinner_(new ui::LoadingSpinner(this)),
      loadingText_(new QLabel(iw::tr(QStringLiteral("document_loading")), this)),
      markLayer_(new MarkLayer(*logic_, this)) {
    setObjectName(QStringLiteral("pdfPageArea"));
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, moves with no button pressed would not arrive, and the hover test for text
    // would never run.
    setMouseTracking(true);
    setAttribute(Qt::WA_AcceptTouchEvents);
    loadingText_->setObjectName(QStringLiteral("documentLoading"));
    loadingText_->setAlignment(Qt::AlignCenter);
    loadingText_->setAttribute(Qt::WA_TransparentForMouseEvents);
    spinner_->setAttribute(Qt::WA_TransparentForMouseEvents);
    PDFLogic* source = logic_.get();
    connect(source, &PDFLogic::isLoadingChanged, this, &PDFPageArea::rebuild);
    connect(source, &PDFLogic::pageImageChanged, this, &PDFPageArea::rebuild);
    connect(source, &PDFLogic::layoutChanged, this, &PDFPageArea::rebuild);
    connect(source, &PDFLogic::viewChanged, this, &PDFPageArea::rebuild);
    // The mark's picture comes after the page's, and its layer shows only once it has one.
    connect(source, &PDFLogic::markImageChanged, this, &PDFPageArea::rebuild);
    rebuild();
}

// Can run after any signal, in any order, as it works from the logic's present state alone.
// Panning changes just the offsets and keeps the page element; a zoom step changes the size and so
// replaces it.
void PDFPageArea::rebuild() {
    const PDFLogic& logic = *logic_;
    const bool loading = logic.isLoading();
    // The display height is 0 until the logic has computed its layout; before that there is no box
    // to put a page in.
    const bool shown = !loading && logic.displayHeight() > 0;
    const QSizeF pageSize(logic.pageDisplayWidth() * logic.scale(), logic.pageDisplayHeight() * logic.scale());
    const bool hasImage = shown && !logic.pageImage().isNull();
    // A new page image or size makes a new page element.
    if (pageLayer_ && (!hasImage || pageLayer_->shown() != pageSize || pageLayer_->image().cacheKey() != logic.pageImage().cacheKey())) {
        delete pageLayer_;
        pageLayer_ = nullptr;
    }
    if (hasImage && !pageLayer_) {
        pageLayer_ = new DrawingOnImagePage(logic_, logic.pageImage(), pageSize, this);
        // A new child starts on top of its siblings and hidden, so it has to go under the ink and
        // be shown explicitly.
        pageLayer_->stackUnder(markLayer_);
        pageLayer_->show();
    }
    spinner_->setVisible(loading);
    // Covers the gap after loading ends and before a picture arrives.
    loadingText_->setVisible(shown && !hasImage);
    markLayer_->setVisible(shown && !logic.markImage().isNull());
    place();
}

void PDFPageArea::place() {
    const PDFLogic& logic = *logic_;
    const double scale = logic.scale();
    spinner_->setGeometry(QRect(QPoint(0, 0), spinner_->sizeHint()).translated(rect().center() - QPoint(18, 18)));
    loadingText_->setGeometry(rect());
    if (pageLayer_) {
        pageLayer_->setGeometry(boxAt(width(), height(), logic.pageDisplayWidth() * scale,
                                      logic.pageDisplayHeight() * scale, logic));
    }
    markLayer_->setGeometry(boxAt(width(), height(), logic.displayWidth() * scale, logic.displayHeight() * scale, logic));
    // A new mark picture may leave the geometry unchanged, and then nothing else would trigger a
    // repaint.
    markLayer_->update();
}

void PDFPageArea::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    place();
}

// The key is recorded before the action runs, whether or not an action takes it, so the wheel
// handler knows what is held.
void PDFPageArea::keyPressEvent(QKeyEvent* event) {
    keys_.press(*event);
    if (!actions_.handle(*event)) QWidget::keyPressEvent(event);
}

void PDFPageArea::keyReleaseEvent(QKeyEvent* event) {
    keys_.release(*event);
    QWidget::keyReleaseEvent(event);
}

// The release of a key held now would go to another widget; without the clear, Control would seem
// held and the wheel would go on zooming.
void PDFPageArea::focusOutEvent(QFocusEvent* event) {
    keys_.clear();
    QWidget::focusOutEvent(event);
}

void PDFPageArea::wheelEvent(QWheelEvent* event) {
    // The scroll delta points the way the content scrolls: positive for the wheel turned down.
    const QPointF scroll = -QPointF(event->angleDelta());
    // With the wheel one notch down the angle is -120 and scroll is 120: with Control alone the
    // page shrinks a step, with no key it moves up by 12. With other keys held the event is
    // consumed without effect.
    if (keys_.onlyControlHeld()) logic_->onPageScale(scroll);
    else if (keys_.noKeyHeld()) logic_->onPageMove(scroll / -10);
    event->accept();
}

void PDFPageArea::mousePressEvent(QMouseEvent* event) {
    setFocus(Qt::MouseFocusReason);
    // The press point stays fixed for the tap test, while lastDrag_ advances with each move to
    // give the drag its steps.
    downPoint_ = event->position();
    lastDrag_ = event->position();
    logic_->setPointerDownPoint(event->position());
}

void PDFPageArea::mouseMoveEvent(QMouseEvent* event) {
    const QPointF point = event->position();
    // The text flag is updated only while no button is down, so it keeps its value through a drag:
    // one begun on text does not pan the page, even after the pointer has left the text.
    if (event->buttons() == Qt::NoButton) {
        logic_->setHoverPoint(point);
        logic_->setIsOverText(logic_->isStructText(point));
        setCursor(logic_->isOverText() ? Qt::IBeamCursor : Qt::ArrowCursor);
        return;
    }
    logic_->setPointerPoint(point);
    logic_->onPageMove(point - lastDrag_);
    lastDrag_ = point;
}

void PDFPageArea::mouseReleaseEvent(QMouseEvent* event) {
    logic_->setPointerPoint(event->position());
    const QPointF moved = event->position() - downPoint_;
    // The straight distance from the press counts: moving by (3, 3) is about 4.2 and still a tap,
    // while (3, 4) is exactly 5 and is not.
    if (std::hypot(moved.x(), moved.y()) < kTapPixels) logic_->handleTapUp();
}

bool PDFPageArea::event(QEvent* event) {
    if (event->type() == QEvent::NativeGesture) {
        const auto* gesture = static_cast<QNativeGestureEvent*>(event);
        // The gesture's value is the change in scale, so 0.05 becomes a factor of 1.05.
        if (gesture->gestureType() == Qt::ZoomNativeGesture) onPinch(1 + gesture->value());
        else if (gesture->gestureType() == Qt::PanNativeGesture) onPan(gesture->delta());
        return true;
    }
    return QWidget::event(event);
}

// Turns the pinch into the delta onPageScale expects, negative to enlarge. From a base of 1, a
// factor of 1.05 gives (1 - 1.05) * 100 = -5 and so one step of 0.1. The new scale becomes the
// base of the next call.
void PDFPageArea::onPinch(double scale) {
    if (scale == 1) return;
    const double scaled = gestureBase_ * scale;
    logic_->setGestureScale(scaled);
    logic_->onPageScale(QPointF(0, (gestureBase_ - scaled) * 100));
    gestureBase_ = scaled;
}

void PDFPageArea::onPan(QPointF pan) {
    if (logic_->gestureScale() > 1 && !pan.isNull()) logic_->onPageMove(pan);
}

}  // namespace iw::document
