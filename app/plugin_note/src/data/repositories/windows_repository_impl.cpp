/*
 * Relays window calls to the one MultiWindowHost instance. The handler is stored with that shared
 * host and not in this object, so whatever it captures must not depend on this repository's
 * lifetime.
 */
#include <plugin_note/data/repositories/windows_repository_impl.h>

#include <multi_window/multi_window_host.h>

namespace iw::note {

void WindowsRepositoryImpl::setWindowsMethodCallback(WindowsMethodCallback handler) {
    multi_window::MultiWindowHost::instance().setMethodHandler(std::move(handler));
}

void WindowsRepositoryImpl::invokeMethod(int windowId, const QString& method, const QJsonValue& args) {
    multi_window::MultiWindowHost::instance().invokeMethod(windowId, method, args);
}

}  // namespace iw::note
