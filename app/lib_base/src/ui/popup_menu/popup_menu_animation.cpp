/*
 * Turns one number from 0 to 1 into the sizes and opacities of a menu on its way in or out.
 * popupMenuValue maps the animation's timeline to that number, and popupMenuFrame spreads the
 * parts over it, so that the entries fade in one after another while the card grows.
 */
#include "lib_base/ui/popup_menu/popup_menu_animation.h"

#include <algorithm>

namespace iw::ui {
namespace {

// Where value stands between start and end, as 0..1.
double interval(double value, double start, double end) {
    // An empty range would divide by zero, so it acts as a step at start.
    if (end <= start) return value < start ? 0.0 : 1.0;
    return std::clamp((value - start) / (end - start), 0.0, 1.0);
}

}  // namespace

double popupMenuValue(double timeline, PopupMenuMotion motion) {
    const double t = std::clamp(timeline, 0.0, 1.0);
    // Closing keeps the menu whole for the first third of its way back: t = 0.8 gives min(1, 1.2)
    // = 1, and t = 0.4 gives 0.6.
    return motion == PopupMenuMotion::closing ? std::min(1.0, t * 1.5) : t;
}

PopupMenuFrame popupMenuFrame(double value, int entryCount) {
    // With 3 entries a unit is 1 / 4.5 = 0.222: the width is full at 0.222, the height at 0.667,
    // and the last entry fades in from 0.667 to 1.
    const double unit = 1.0 / (entryCount + 1.5);
    PopupMenuFrame frame{.opacity = interval(value, 0.0, 1.0 / 3.0),
                         .widthFactor = interval(value, 0.0, unit),
                         .heightFactor = interval(value, 0.0, unit * entryCount),
                         .entryOpacity = {}};
    for (int i = 0; i < entryCount; ++i) {
        const double start = (i + 1) * unit;
        // The last entry ends at 1 by calculation. Without the cap a rounding error could put the
        // end just above 1 and leave that entry short of full opacity at value 1.
        frame.entryOpacity.append(interval(value, start, std::min(1.0, start + 1.5 * unit)));
    }
    return frame;
}

}  // namespace iw::ui
