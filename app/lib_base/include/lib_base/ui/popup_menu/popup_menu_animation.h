#pragma once
// The popup menu's opening and closing, as pure functions of the route's timeline.
//
// The route's value follows the timeline while opening; while closing it is the timeline
// times 1.5, capped at 1 (the menu stays whole for the first third of the closing). With n
// entries and the unit u = 1 / (n + 1.5), the menu fades in over the first third, its width
// grows over [0, u] and its height over [0, n u] (from the top end corner), and entry i fades
// in over [(i + 1) u, (i + 2.5) u], ending at 1 at the latest.

#include <QList>

#include <chrono>

namespace iw::ui {

// The opening of the standard popup menu; the closing takes as long.
inline constexpr std::chrono::milliseconds popupMenuDuration{300};

enum class PopupMenuMotion { opening, closing };

double popupMenuValue(double timeline, PopupMenuMotion motion);

struct PopupMenuFrame {
    double opacity = 1;
    double widthFactor = 1;
    double heightFactor = 1;
    QList<double> entryOpacity;
};

PopupMenuFrame popupMenuFrame(double value, int entryCount);

}  // namespace iw::ui
