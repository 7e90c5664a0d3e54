#pragma once
// The program's host places and follows the main window: the installer runs once the main
// window is made, before it shows, and its event filter sees the window's events before the
// application's. Without one the main window gets 1200 x 800. UI thread only.

#include <QMainWindow>

#include <functional>

namespace iw::shell {

void setMainWindowInstaller(std::function<void(QMainWindow* window)> installer);

}  // namespace iw::shell
