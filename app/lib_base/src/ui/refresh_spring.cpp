/*
 * Gives the offset of a damped spring at a given time after it is let go at rest, in closed form,
 * so that a moment can be computed without stepping through the earlier ones.
 */
#include "lib_base/ui/refresh_spring.h"

#include <cmath>

namespace iw::ui {

double springOffset(const SpringDescription& spring, double startOffset, double seconds) {
    if (seconds <= 0) return startOffset;
    // x'' + (c/m) x' + (k/m) x = 0 with x(0) = startOffset and x'(0) = 0.
    const double decay = spring.damping / (2 * spring.mass);
    const double natural2 = spring.stiffness / spring.mass;
    // Its sign picks the formula. With mass 1 and stiffness 100, a damping of 10 gives 25 - 100
    // and swings, 20 gives exactly 0, and 30 gives 225 - 100 and creeps back without swinging.
    const double discriminant = decay * decay - natural2;
    const double fade = std::exp(-decay * seconds);
    if (discriminant < 0) {
        const double frequency = std::sqrt(-discriminant);
        return startOffset * fade *
               (std::cos(frequency * seconds) + decay / frequency * std::sin(frequency * seconds));
    }
    if (discriminant == 0) return startOffset * fade * (1 + decay * seconds);
    const double root = std::sqrt(discriminant);
    const double fast = -decay - root;
    const double slow = -decay + root;
    return startOffset * (fast * std::exp(slow * seconds) - slow * std::exp(fast * seconds)) / (fast - slow);
}

}  // namespace iw::ui
