/*
 * Makes two blurred pictures of the page's size from one photo: one to lie behind the photo, and
 * one for frosted panels, blurred from the shaded background with the fitted, dulled photo on it.
 * It works on images alone, so it can run on a worker thread.
 */
#include "knowledge_base/module/take_photo/photo_backdrops.h"

#include "knowledge_base/components/frosted_background.h"
#include "knowledge_base/components/gaussian_blur.h"

#include <QPainter>

namespace iw::knowledge_base {
namespace {

constexpr double backdropSigma = 10;
const QColor dullShade(0, 0, 0, 51);

}  // namespace

PhotoBackdrops photoBackdrops(const QImage& photo, QSize page) {
    if (photo.isNull() || page.isEmpty()) return {};
    const QImage covered = photo.scaled(page, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    // A 2000 x 1000 photo on a 400 x 800 page is scaled to 1600 x 800 and cut from x = 600.
    const QRect centre(QPoint((covered.width() - page.width()) / 2, (covered.height() - page.height()) / 2), page);
    PhotoBackdrops made{.covering = gaussianBlurred(covered.copy(centre), backdropSigma), .frosted = {}};

    QImage behindPanels = made.covering.copy();
    QPainter painter(&behindPanels);
    painter.fillRect(behindPanels.rect(), backdropShade);
    // The same photo fits as 400 x 200, placed at y = 300.
    const QSize fitted = photo.size().scaled(page, Qt::KeepAspectRatio);
    const QRect shown(QPoint((page.width() - fitted.width()) / 2, (page.height() - fitted.height()) / 2), fitted);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(shown, photo);
    painter.fillRect(shown, dullShade);
    painter.end();
    made.frosted = gaussianBlurred(behindPanels, FrostedBackground::blurStrength);
    return made;
}

}  // namespace iw::knowledge_base
