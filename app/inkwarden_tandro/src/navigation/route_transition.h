#pragma once
// How a page comes in when its route is pushed: a dialog-style route fades in, a horizontal
// slide moves in from the right edge on a linear curve, any other route fades in with a short
// rise. The page is at its place and fully drawn when the transition ends; a resize on the
// way keeps it there.
//
// Transitions play only while the toolkit's general UI effects are on: the program turns them
// on at start, and a test or a platform that wants still frames leaves them off.

#include "lib_base/routing/route_entry.h"

#include <QWidget>

#include <chrono>

namespace iw::shell {

inline constexpr std::chrono::milliseconds routeTransitionDuration{300};

// Starts the transition of a page just shown on top; it owns its animation.
void playRouteTransition(QWidget* page, routing::RouteTransition transition);

}  // namespace iw::shell
