/*
 * Supplies the device and window sizes used for layout. A size source set through
 * setWindowSizeSource takes precedence over the window manager, and an empty function removes it
 * again.
 */
#include "document/doc/utils/utils.h"

#include "window_manager/window_manager.h"

namespace iw::document::utils {
namespace {

std::function<QSizeF()>& windowSizeSource() {
    static std::function<QSizeF()> source;
    return source;
}

}  // namespace

QSizeF getSystemSize(int deviceType) {
    return {deviceType == kOspreyDevice ? double(DeviceSize::ospreyWidth) : double(DeviceSize::kestrelWidth),
            double(DeviceSize::ospreyHeight)};
}

QSizeF getWindowSize() {
    if (windowSizeSource()) return windowSizeSource()();
    wm::WindowManager& manager = wm::WindowManager::instance();
    // Without a window the result is the invalid QSizeF of -1 by -1, not 0 by 0, so callers can
    // test isValid().
    return manager.window() ? manager.getSize() : QSizeF();
}

void setWindowSizeSource(std::function<QSizeF()> source) { windowSizeSource() = std::move(source); }

}  // namespace iw::document::utils
