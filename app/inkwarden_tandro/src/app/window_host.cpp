/*
 * Connects this process to the multi-window host: one function starts listening under a window id
 * and decides which failures stop the start, the other sets what a close request does.
 */
#include "app/window_host.h"

#include "lib_base/alog.h"
#include "multi_window/multi_window_host.h"

#include <QCoreApplication>

namespace iw::shell {

void startWindowHost(std::optional<int> secondaryWindowId) {
    try {
        multi_window::MultiWindowHost::instance().start(secondaryWindowId.value_or(0));
    } catch (const multi_window::MultiWindowError& error) {
        if (secondaryWindowId || dynamic_cast<const multi_window::WindowHeldError*>(&error)) throw;
        ALog(QStringLiteral("multi window: the main window takes no calls: ") + QString::fromUtf8(error.what()),
             ALogMode::warning);
    }
}

void closeWindowOnRequest(QPointer<QWidget> window, bool secondary) {
    multi_window::MultiWindowHost::instance().setCloseAction([window, secondary] {
        // Null once the window is destroyed; a secondary process still exits then.
        if (window) window->close();
        if (secondary) QCoreApplication::exit(0);
    });
}

}  // namespace iw::shell
