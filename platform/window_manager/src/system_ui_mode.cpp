#include "window_manager/system_ui_mode.h"

namespace iw::wm {
namespace {

SystemUiModes* installed = nullptr;

}  // namespace

void WindowSystemUiModes::setMode(QWidget* window, SystemUiMode mode) {
    if (!window) return;
    if (mode == SystemUiMode::manual) {
        if (window->isFullScreen()) window->showNormal();
        return;
    }
    window->showFullScreen();
}

SystemUiModes& systemUiModes() {
    static WindowSystemUiModes windowModes;
    return installed ? *installed : windowModes;
}

void setSystemUiModes(SystemUiModes* modes) { installed = modes; }

void setSystemUiMode(const QWidget* widget, SystemUiMode mode) {
    systemUiModes().setMode(widget ? widget->window() : nullptr, mode);
}

}  // namespace iw::wm
