#pragma once
// "/imageView": a picture file under a bar titled with its name without the extension, centred
// with 8 px around it, shrunk to fit and never enlarged at the start. The wheel zooms it
// between 0.8 and 5 times that size about the pointer; dragging moves it. A file that does not
// decode shows nothing (the reason goes to the console). The file is read on the disk worker.

#include <QImage>
#include <QPointF>
#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

namespace iw::file_explorer {

class PageBar;

// The zoomable, movable picture of the page.
class ImageView : public QWidget {
    Q_OBJECT
public:
    static constexpr double kMinScale = 0.8;
    static constexpr double kMaxScale = 5.0;
    static constexpr int kInset = 8;

    explicit ImageView(QWidget* parent = nullptr);

    void setImage(QImage image);
    bool hasImage() const { return !image_.isNull(); }
    double scale() const { return scale_; }
    // Multiplies the scale (kept between the limits) about the point.
    void zoomBy(double factor, QPointF about);
    // The picture's place in the view.
    QRectF shownRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QImage image_;
    double scale_ = 1.0;
    QPointF offset_;
    QPointF lastDrag_;
};

class ImagePage : public QWidget {
    Q_OBJECT
public:
    explicit ImagePage(QString path, QWidget* parent = nullptr);

    PageBar* bar() const { return bar_; }
    ImageView* view() const { return view_; }
    bool isLoading() const { return loading_; }

private:
    QCoro::Task<> load();

    QString path_;
    PageBar* bar_;
    ImageView* view_;
    bool loading_ = true;
};

}  // namespace iw::file_explorer
