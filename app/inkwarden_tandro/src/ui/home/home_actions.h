#pragma once
// Going back to the home window from anywhere ("backToHome") and taking an open knowledge
// detail out of the navigation ("removeRoute").
//
// backToHome: clears "feedbackContact"; at home, or wherever while the home controller lives,
// closes the dialogs and the pages above home and rebuilds the home page (the controller
// stays); elsewhere "/" replaces the current route. With the home controller, the tab becomes
// the file tab when signed in, the to-do tab when not. A call during another repeats the
// closing and ends at home too.

#include "lib_base/console.h"

#include <qcoro/qcorotask.h>

namespace iw::shell {

QCoro::Task<> backToHome();
// Prints each route of the main navigator ("Route in stack: ") and removes the oldest one
// whose name starts with "/detailDialog", leaving the routes above it.
void removeRoute(const ConsolePrinter& print);

}  // namespace iw::shell
