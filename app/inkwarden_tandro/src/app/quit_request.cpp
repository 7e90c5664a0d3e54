/*
 * Holds one process-wide action and a flag. Requests from every source meet in this state, so the
 * first one runs the action and later ones return early until another action is installed.
 */
#include "app/quit_request.h"

#include "lib_base/alog.h"
#include "termination_signals/termination_signals.h"

#include <QCoreApplication>

namespace iw::shell {
namespace {

struct QuitState {
    QuitAction action;
    bool requested = false;
};

QuitState& state() {
    static QuitState quit;
    return quit;
}

}  // namespace

void setQuitAction(QuitAction action) {
    state() = QuitState{std::move(action), false};
}

void requestQuit() {
    QuitState& quit = state();
    if (quit.requested) return;
    // Set before the action runs, so a request made from inside it stops at the check above.
    quit.requested = true;
    if (quit.action) quit.action();
    else QCoreApplication::exit(0);
}

void quitOnTerminationSignals() {
    platform::installTerminationSignals([](int signalNumber) {
        ALog(QStringLiteral("quit on signal %1").arg(signalNumber), ALogMode::info);
        requestQuit();
    });
}

}  // namespace iw::shell
