/*
 * Wraps Qt's event delivery so that an exception leaving a handler is logged and passed to the
 * guarded context instead of unwinding through the event loop; the event then counts as not
 * handled.
 */
#include "inkwarden_tandro/guarded_application.h"

#include "lib_base/alog.h"
#include "lib_base/guarded_context.h"
#include "core/iw_error.h"

namespace iw::shell {

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        ALog(QStringLiteral("UI error hook: ") + errorText(error), ALogMode::error);
        reportToGuardedContext(error);
        return false;
    }
}

}  // namespace iw::shell
