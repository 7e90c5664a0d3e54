#pragma once
// Where and how large the page is drawn in a note window's page view: the size that fits the
// page into the view (the smallest it is shown), the zoomed size the user chose (up to eight
// times the fit) and the page's top-left corner, and how they follow a change of the view size,
// of the page's orientation and of the zoom. All lengths are logical pixels.
//
// After every change, pageRect() is the rectangle at (pageX, pageY) of size pageShowSize().

#include <QObject>
#include <QRectF>
#include <QSizeF>

#include <memory>

namespace iw::plugin_note {

class NoteWindowState : public QObject {
    Q_OBJECT
public:
    // The one of this window's registry, made and registered permanently at the first call.
    static std::shared_ptr<NoteWindowState> get();

    // The window's top and bottom insets, set by the note controller.
    double statusBarHeight = 0;
    double bottomBarHeight = 0;
    // The page bitmap's size, from the first layer image of the page shown.
    QSizeF pageSize{1404, 1872};

    QSizeF windowSize() const { return windowSize_; }
    void setWindowSize(QSizeF size);

    bool isHorizontal() const { return isHorizontal_; }
    void setIsHorizontal(bool horizontal);

    QSizeF pageShowSize() const { return pageShowSize_; }
    // Zooms to that size, kept between the fit and eight times the fit, and repositions.
    void setPageShowSize(QSizeF size);

    QSizeF pageMinSize() const { return pageMinSize_; }
    double pageMinX() const { return pageMinX_; }
    double pageMinY() const { return pageMinY_; }
    double pageX() const { return pageX_; }
    double pageY() const { return pageY_; }
    QRectF pageRect() const { return pageRect_; }

    // Stores the position, clamped so that a page wider (taller) than the view leaves no gap.
    void setPageX(double x);
    void setPageY(double y);

    // View lengths to page-bitmap lengths.
    double scaleRatio() const { return pageShowSize_.height() / pageSize.height(); }

    // Shows the page at the fit again, centred.
    void resetNoteSize();

signals:
    void pageXChanged(double x);
    void pageYChanged(double y);

private:
    void computeFit();
    void resetPosition();
    void storeX(double x);
    void storeY(double y);
    void updateRect();

    QSizeF windowSize_{0, 0};
    QSizeF pageMinSize_{0, 0};
    QSizeF pageShowSize_{0, 0};
    double pageMinX_ = 0;
    double pageMinY_ = 0;
    double pageX_ = 0;
    double pageY_ = 0;
    QRectF pageRect_;
    bool isHorizontal_ = false;
};

}  // namespace iw::plugin_note
