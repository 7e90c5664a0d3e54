/*
 * Asks Qt for the screens anew on each call, so a monitor added or removed counts at the next
 * check; without a primary screen no entry is marked.
 */
#include "host_core/screen_monitors.h"

#include "qt_rect.h"

#include <QGuiApplication>
#include <QScreen>

namespace iw::host {

std::vector<Monitor> ScreenMonitors::monitors() const {
    std::vector<Monitor> all;
    const QScreen* primary = QGuiApplication::primaryScreen();
    for (const QScreen* screen : QGuiApplication::screens())
        all.push_back({rectOf(screen->geometry()), rectOf(screen->availableGeometry()), screen == primary});
    return all;
}

}  // namespace iw::host
