/*
 * Brings the main navigator back to home or takes one detail route out of it. backToHome works in
 * passes, closing dialogs and pages and giving the event loop a turn, until the navigator reports
 * home with no dialog open; then it picks the tab by sign-in state.
 */
#include "ui/home/home_actions.h"

#include "lib_base/alog.h"
#include "lib_base/auth_service.h"
#include "lib_base/dependency_registry.h"
#include "lib_base/settings_service.h"
#include "navigation/navigator.h"
#include "navigation/navigator_ids.h"
#include "ui/home/home_logic.h"
#include "ui/home/home_page.h"

#include <QPointer>
#include <QTimer>
#include <qcoro/qcorotimer.h>

namespace iw::shell {
namespace {

// Home may carry a query: "/?path=x" counts, "/settings" does not.
bool isHome(const QString& route) { return route == QStringLiteral("/") || route.startsWith(QStringLiteral("/?")); }

// One turn of the event loop, so dialogs that were told to close have closed.
QCoro::Task<> nextTurn() {
    // A zero timer fires from the event loop, so the caller resumes after control has gone back to
    // it.
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(0);
    co_await timer;
}

}  // namespace

QCoro::Task<> backToHome() {
    ALog(QStringLiteral(" logout() reset home"), ALogMode::debug);
    auto& registry = DependencyRegistry::instance();
    if (registry.isRegistered<SettingsService>()) registry.find<SettingsService>()->setFeedbackContact(std::nullopt);
    // The navigator may be destroyed during nextTurn, hence a guarded pointer that is checked
    // after each wait.
    QPointer<Navigator> navigator = Navigator::withId(kMainNavigatorId);
    if (!navigator) co_return;
    if (isHome(navigator->currentRoute()) || registry.isRegistered<HomeLogic>()) {
        // The state is judged after the turn, because a dialog told to close may still be reported
        // as open before it. A dialog opened meanwhile costs another pass.
        do {
            navigator->closeDialogs();
            navigator->popUntil([](const QString& route) { return isHome(route); });
            co_await nextTurn();
            if (!navigator) co_return;
        } while (navigator->isDialogOpen() || !isHome(navigator->currentRoute()));
        if (auto* page = qobject_cast<HomePage*>(navigator->currentPage())) page->rebuild();
    } else {
        navigator->replace(QStringLiteral("/"));
    }
    if (!registry.isRegistered<HomeLogic>()) co_return;
    const bool signedIn = registry.isRegistered<AuthService>() && registry.find<AuthService>()->isLogin();
    registry.find<HomeLogic>()->updateTabIndex(signedIn ? 0 : 1);
}

void removeRoute(const ConsolePrinter& print) {
    Navigator* navigator = Navigator::withId(kMainNavigatorId);
    if (!navigator) return;
    for (const QString& name : navigator->history()) {
        print(QStringLiteral("Route in stack: ") + name);
        if (name.isEmpty() || !name.startsWith(QStringLiteral("/detailDialog"))) continue;
        // The return ends the walk at the first match: one route goes per call, and those after it
        // are neither printed nor removed.
        navigator->removeRoute(name);
        return;
    }
}

}  // namespace iw::shell
