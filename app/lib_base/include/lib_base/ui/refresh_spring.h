#pragma once
// The spring every pull-to-refresh list springs back with when it is let go: a mass on a
// spring with damping just below critical, so the list settles within a third of a second
// and overshoots by less than a thousandth of the pull.

namespace iw::ui {

struct SpringDescription {
    double mass;
    double stiffness;
    double damping;
};

inline constexpr SpringDescription pullToRefreshSpring{1.0, 364.718677686, 35.2};

// Where a list let go at `startOffset` (at rest) stands after `seconds`; 0 is its resting place.
double springOffset(const SpringDescription& spring, double startOffset, double seconds);

}  // namespace iw::ui
