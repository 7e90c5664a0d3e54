#pragma once
// How the program ends. Closing the main window, the tray's Exit and SIGTERM or SIGINT all ask
// requestQuit. The quit the home controller installs (sync and push socket stopped, window
// bounds, stores and database saved and closed, log flushed) runs once and then ends the event
// loop, a modal dialog's loop with it; without one installed the loop simply ends. UI thread.

#include <functional>

namespace iw::shell {

using QuitAction = std::function<void()>;

// The quit to run on the next request; an empty one makes a request end the loop at once.
// Installing one makes the next request run it.
void setQuitAction(QuitAction action);

// Runs the installed quit once; a request while it runs is ignored.
void requestQuit();

// SIGTERM and SIGINT ask requestQuit on the event loop.
void quitOnTerminationSignals();

}  // namespace iw::shell
