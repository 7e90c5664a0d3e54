#pragma once
// One rendered PDF page with the reader's vector overlay: the page image fitted ("contain") and
// centred in the element, and over it the excerpts' underlines and brackets and the selection's
// translucent quads (DrawingPainter), repainted whenever the controller's overlay, layout or
// scale changes. The reader page places it at the page's position; a new page image or size
// comes as a new element.

#include "document/doc/pdf/page_overlay.h"

#include <QImage>
#include <QPainter>
#include <QSizeF>
#include <QWidget>

#include <memory>

namespace iw::document {

class PDFLogic;

// Draws the overlay on a canvas of a size; points are page units.
struct DrawingPainter {
    PageOverlay overlay;
    QSizeF shown;  // the size the page is shown at
    double originalWidth = 0;
    double originalHeight = 0;
    double pageDisplayWidth = 0;  // the page image box at scale 1
    double pageDisplayHeight = 0;
    double scale = 1;

    void paint(QPainter& canvas, QSizeF size) const;
    // Every new painter repaints.
    bool shouldRepaint() const { return true; }

    static DrawingPainter of(const PDFLogic& logic, QSizeF shown);
};

class DrawingOnImagePage : public QWidget {
    Q_OBJECT
public:
    DrawingOnImagePage(std::shared_ptr<PDFLogic> logic, QImage image, QSizeF shown, QWidget* parent = nullptr);

    const QImage& image() const { return image_; }
    QSizeF shown() const { return shown_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::shared_ptr<PDFLogic> logic_;
    QImage image_;
    QSizeF shown_;
};

}  // namespace iw::document
