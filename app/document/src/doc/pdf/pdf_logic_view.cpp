// The page's size on the window, its scale and pan, and the page turns of the PDF reader.

#include "document/doc/pdf/pdf_logic.h"

#include "document/doc/utils/utils.h"

#include "lib_base/guarded_context.h"

#include <algorithm>
#include <cmath>

namespace iw::document {

// Besides returning the zoom, this refreshes the page size and orientation that _resize works
// from. The zoom is the smaller of the two ratios, so the whole page fits: a 500 by 500 page on a
// 1000 by 2000 screen gives min(2, 4) = 2.
double PDFLogic::getZoom() {
    originalSize_ = p_->getOriginalSize(currentPage_);
    const int width = static_cast<int>(originalSize_.width);
    const int height = static_cast<int>(originalSize_.height);
    originalWidth_ = width;
    originalHeight_ = height;
    landscapeMap_[currentPage_] = height < width;
    emit layoutChanged();
    const bool osprey = createDevice_ == kOspreyDevice;
    const double tabletWidth = osprey ? DeviceSize::ospreyWidth : DeviceSize::kestrelWidth;
    const double tabletHeight = osprey ? DeviceSize::ospreyHeight : DeviceSize::kestrelHeight;
    return std::min(tabletWidth / width, tabletHeight / height);
}

// The arguments are ignored, and the window is measured afresh. Two sizes come out: a box in the
// tablet's shape, and the page fitted inside that box with its own proportions.
void PDFLogic::_resize(int /*height*/, int /*width*/) {
    if (!isReady_) return;
    windowSize_ = utils::getWindowSize();
    const QSizeF system = utils::getSystemSize(createDevice_);
    double boxWidth = std::min(system.width(), windowSize_.width());
    double boxHeight = system.height();
    if (system.height() > windowSize_.height()) boxHeight = windowSize_.height() - kTitleBarHeight;

    const auto landscape = landscapeMap_.find(currentPage_);
    if (landscape != landscapeMap_.end()) {
        // The tablet's screen shape, turned for a landscape page.
        const double ratio = landscape->second ? deviceWidth_ / deviceHeight_ : deviceHeight_ / deviceWidth_;
        // The ratio is height over width. A 600 by 800 box with ratio 1.5 would need a height of
        // 900, so the height stays 800 and the width shrinks to about 533.
        if (ratio * boxWidth >= boxHeight) boxWidth = boxHeight / ratio;
        else boxHeight = ratio * boxWidth;
    }
    displayWidth_ = boxWidth;
    displayHeight_ = boxHeight;
    const double fit = std::min(boxHeight / originalSize_.height, boxWidth / originalSize_.width);
    pageDisplayWidth_ = originalSize_.width * fit;
    pageDisplayHeight_ = originalSize_.height * fit;
    emit layoutChanged();
}

// The order matters for an empty document: with a count of 0 the first test moves page 0 to -1,
// and the second brings it back to 0.
void PDFLogic::_adjustPage() {
    if (currentPage_ >= pageCount_) setCurrentPage(pageCount_ - 1);
    if (currentPage_ < 0) setCurrentPage(0);
}

// The page number moves at once, while loading waits for the debounce, so quick turns don't load
// the pages passed on the way.
void PDFLogic::nextPage() {
    setCurrentPage(currentPage_ + 1);
    _adjustPage();
    debouncer_.debounce(QStringLiteral("nextPage"), kPageTurnDebounce, [this] { startDetached(loadPage()); });
}

void PDFLogic::prevPage() {
    setCurrentPage(currentPage_ - 1);
    _adjustPage();
    debouncer_.debounce(QStringLiteral("prevPage"), kPageTurnDebounce, [this] { startDetached(loadPage()); });
}

// A positive delta shrinks the page and a negative one enlarges it, by 0.1 whatever the delta's
// size: from 1.2, a delta of 120 gives 1.1.
void PDFLogic::onPageScale(QPointF delta) {
    const double step = delta.y() >= 0 ? -0.1 : 0.1;
    // Kept in tenths, so that stepping back down lands on 1.0 exactly.
    const double scaled = std::round((scale_ + step) * 10) / 10;
    scale_ = std::clamp(scaled, kMinScale, kMaxScale);
    // The clamp returns kMinScale itself, so the exact comparison holds. At that scale the page
    // goes back to the centre.
    if (scale_ == kMinScale) {
        offsetX_ = 0;
        offsetY_ = 0;
    }
    emit viewChanged();
    // Shrinking also pans by a tenth of the delta. Unless the pointer is over text, onPageMove
    // then clamps the offsets to the smaller limits on an axis that still overflows.
    if (delta.y() >= 0) onPageMove(QPointF(0, delta.y() / 10));
}

// An axis moves only while the scaled box overflows it, and by at most half the excess either way:
// a box 1200 wide in a window of 1000 can shift 100 left or right. Over text nothing pans.
void PDFLogic::onPageMove(QPointF delta) {
    if (isOverText_) return;
    const double scaledWidth = displayWidth_ * scale_;
    if (scaledWidth > windowSize_.width()) {
        const double limit = (scaledWidth - windowSize_.width()) / 2;
        offsetX_ = std::clamp(offsetX_ + delta.x(), -limit, limit);
    }
    const double scaledHeight = displayHeight_ * scale_;
    const double room = windowSize_.height() - kTitleBarHeight;
    if (scaledHeight > room) {
        const double limit = (scaledHeight - room) / 2;
        offsetY_ = std::clamp(offsetY_ + delta.y(), -limit, limit);
    }
    emit viewChanged();
}

}  // namespace iw::document
