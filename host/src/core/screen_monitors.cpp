#include "host_core/screen_monitors.h"

#include <QGuiApplication>
#include <QScreen>

namespace iw::host {
namespace {

Rect rectOf(const QRect& rect) { return {rect.x(), rect.y(), rect.x() + rect.width(), rect.y() + rect.height()}; }

}  // namespace

std::vector<Monitor> ScreenMonitors::monitors() const {
    std::vector<Monitor> all;
    const QScreen* primary = QGuiApplication::primaryScreen();
    for (const QScreen* screen : QGuiApplication::screens())
        all.push_back({rectOf(screen->geometry()), rectOf(screen->availableGeometry()), screen == primary});
    return all;
}

}  // namespace iw::host
