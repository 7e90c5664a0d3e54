#pragma once
// This window process's place in the multi-window host: it listens as its window id (the main
// window is 0; the program's host has taken it before start-up, so here that changes nothing)
// and "close" closes its window. A secondary window whose id cannot be taken fails its start
// (MultiWindowError), and so does a main window whose id another live instance holds
// (WindowHeldError); a main window refused for another reason only logs and takes no calls.

#include <QPointer>
#include <QWidget>

#include <optional>

namespace iw::shell {

void startWindowHost(std::optional<int> secondaryWindowId);
// What "close" does: closes the window; a secondary window's process then ends with status 0.
void closeWindowOnRequest(QPointer<QWidget> window, bool secondary);

}  // namespace iw::shell
