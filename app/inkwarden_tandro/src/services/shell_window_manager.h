#pragma once
// Start-up's window manager: the process's WindowManager, which keeps the minimum size until
// the main window exists.

#include "inkwarden_tandro/startup_services.h"
#include "window_manager/window_manager.h"

namespace iw::shell {

class ShellWindowManager final : public IWindowManager {
public:
    QCoro::Task<> ensureInitialized() override {
        wm::WindowManager::instance().ensureInitialized();
        co_return;
    }
    QCoro::Task<> setMinimumSize(double width, double height) override {
        wm::WindowManager::instance().setMinimumSize(QSizeF(width, height));
        co_return;
    }
};

}  // namespace iw::shell
