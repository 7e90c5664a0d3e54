/*
 * Keeps a stack of routes whose pages are children of one widget, and lets other code drive it
 * through a table of functions. Opening a route parses its name, lets middleware redirect it,
 * opens a dependency scope, runs the binding and builds the page; closing ends the scope, drops
 * the page and completes the result a pusher may be waiting for. Pushes and removals pass through
 * showTop, which sets visibility and stacking and emits historyChanged. Dialogs are tracked apart
 * from the routes, and a process-wide map finds navigators by id.
 */
#include "navigation/navigator.h"

#include "lib_base/dependency_registry.h"
#include "lib_base/routing/page_navigation.h"
#include "navigation/route_transition.h"
#include "ui/page_builder.h"

#include <QHash>
#include <algorithm>
#include <QKeyEvent>
#include <QResizeEvent>
#include <QTimer>
#include <qcoro/qcorosignal.h>

namespace iw::shell {
namespace {

QHash<int, QPointer<Navigator>>& navigatorsById() {
    static QHash<int, QPointer<Navigator>> all;
    return all;
}

}  // namespace

// Several callers may wait on one result; one that comes after completion gets the value without
// suspending.
QCoro::Task<QVariant> RouteResult::wait() {
    if (!done_) co_await qCoro(this, &RouteResult::completed);
    // A copy: GCC 12 moves a member named in co_return, which would empty it for later waits.
    QVariant value = value_;
    co_return value;
}

void RouteResult::complete(QVariant value) {
    // The first value stands: a second completion neither changes it nor emits again.
    if (done_) return;
    done_ = true;
    value_ = std::move(value);
    emit completed();
}

Navigator::Navigator(RouteGenerator generator, std::optional<int> id, QWidget* parent)
    : QWidget(parent), generator_(std::move(generator)), id_(id) {
    // A later navigator with the same id takes over the entry.
    if (id_) navigatorsById().insert(*id_, this);
}

Navigator::~Navigator() {
    // Closes from the top down; whoever still waits on one of these routes gets a null value.
    for (auto it = routes_.rbegin(); it != routes_.rend(); ++it) close(*it, {});
    // Removed only while the entry still points here, so that a newer navigator under the same id
    // stays findable.
    if (id_ && navigatorsById().value(*id_) == this) navigatorsById().remove(*id_);
}

// An unknown id yields an empty QPointer, hence null.
Navigator* Navigator::withId(int id) { return navigatorsById().value(id); }

Navigator* Navigator::of(const QWidget* widget) {
    // The search starts at the parent, so a navigator asked about itself yields an enclosing one
    // or null.
    for (QWidget* parent = widget ? widget->parentWidget() : nullptr; parent; parent = parent->parentWidget()) {
        if (auto* navigator = qobject_cast<Navigator*>(parent)) return navigator;
    }
    return nullptr;
}

Navigator::Route Navigator::open(const QString& name, QVariant arguments) {
    routing::RouteSettings settings = routing::parseRoute(name, arguments);
    routing::RouteEntry entry = generator_(settings);
    // Middleware is asked about the requested name. The first redirect wins, and the middleware of
    // its target is not asked, so redirects do not chain. The arguments go along to the new
    // target.
    for (const routing::RouteMiddleware& middleware : entry.middlewares) {
        if (const std::optional<QString> redirect = middleware(name)) {
            settings = routing::parseRoute(*redirect, arguments);
            // This replaces the very list the loop walks, so the loop has to end right after it.
            entry = generator_(settings);
            break;
        }
    }
    // Scope names are unique in the process: nested navigators open scopes of the same routes.
    static quint64 nextRouteNumber = 0;
    // The path /note opened twice in a row gets scopes such as /note#4 and /note#5.
    Route route{QStringLiteral("%1#%2").arg(settings.path).arg(nextRouteNumber++), settings, entry, nullptr,
                std::make_shared<RouteResult>()};
    // The order matters: the scope is open before the binding registers anything, and the binding
    // has run before the page is built and looks for it.
    DependencyRegistry::instance().openScope(route.scope);
    if (entry.binding) entry.binding();
    route.page = buildPage(route);
    return route;
}

QWidget* Navigator::buildPage(const Route& route) {
    const routing::PageBuilder builder = route.entry.page;
    const routing::RouteSettings& settings = route.settings;
    QWidget* page = buildPageGuarded([&builder, &settings] { return builder(settings); }, settings.name);
    // setParent leaves the page hidden; showTop decides when it appears.
    page->setParent(this);
    page->setGeometry(rect());
    return page;
}

void Navigator::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Further language changes that arrive before the queued rebuild runs are covered by that one
    // rebuild.
    if (event->type() != QEvent::LanguageChange || rebuildQueued_) return;
    // Later: the change may come from a tap on the page that is about to go.
    rebuildQueued_ = true;
    QTimer::singleShot(0, this, [this] {
        rebuildQueued_ = false;
        rebuildPages();
    });
}

void Navigator::rebuildPages() {
    DependencyRegistry& registry = DependencyRegistry::instance();
    // By index: a page being built may already push a route of its own.
    for (std::size_t index = 0; index < routes_.size(); ++index) {
        if (!routes_[index].page || !routes_[index].entry.rebuiltOnLanguageChange) continue;
        // Deleted at once, so the old page is gone before its successor is built. This is possible
        // only because the rebuild runs in a loop turn of its own, outside the page's handlers.
        delete routes_[index].page.data();
        const QString scope = routes_[index].scope;
        // The route lives on, so its scope is entered again under the same name and left
        // afterwards, not closed. The binding does not run a second time.
        registry.openScope(scope);
        QWidget* page = buildPage(routes_[index]);
        registry.leaveScope(scope);
        // Building may have changed the stack, so this index can now hold another route or none; a
        // page whose route has moved or gone is discarded.
        if (index < routes_.size() && routes_[index].scope == scope) routes_[index].page = page;
        else page->deleteLater();
    }
    showTop();
}

// Except in the destructor, callers take the route off the stack first, so code that runs during
// the close, such as a resumed waiter, already sees the stack without it.
void Navigator::close(Route& route, QVariant result) {
    DependencyRegistry::instance().closeScope(route.scope);
    if (route.page) {
        route.page->hide();
        route.page->deleteLater();  // a page may close its own route from one of its handlers
    }
    route.result->complete(std::move(result));
}

std::shared_ptr<RouteResult> Navigator::push(const QString& name, QVariant arguments) {
    // The page is built before its route joins the stack, so a route pushed by that page during
    // its construction ends up below it.
    routes_.push_back(open(name, std::move(arguments)));
    std::shared_ptr<RouteResult> result = routes_.back().result;
    showTop();
    playRouteTransition(routes_.back().page, routes_.back().entry.transition);
    return result;
}

std::shared_ptr<RouteResult> Navigator::replace(const QString& name, QVariant arguments) {
    if (routes_.empty()) return push(name, std::move(arguments));
    Route old = std::move(routes_.back());
    routes_.pop_back();
    // Closed before the new route opens: its waiter gets null, and its scope has ended before the
    // new binding runs.
    close(old, {});
    return push(name, std::move(arguments));
}

std::shared_ptr<RouteResult> Navigator::pushAndRemoveUntil(const QString& name, const RoutePredicate& keep,
                                                           QVariant arguments) {
    // Pushed first, then held aside while the routes below are tested from the top down. With A,
    // B, C and a keep that accepts only A, pushing D closes C, then B, and leaves A, D; a keep
    // that accepts nothing leaves D alone.
    std::shared_ptr<RouteResult> result = push(name, std::move(arguments));
    Route pushed = std::move(routes_.back());
    routes_.pop_back();
    while (!routes_.empty() && !keep(routes_.back().settings.name)) {
        Route removed = std::move(routes_.back());
        routes_.pop_back();
        close(removed, {});
    }
    routes_.push_back(std::move(pushed));
    // The push above has already shown and announced the new route; the removals call for a second
    // pass, so listeners hear historyChanged twice.
    showTop();
    return result;
}

void Navigator::back(QVariant result) {
    // When nothing can be popped, the result is dropped and no signal goes out.
    if (!canPop()) return;
    Route top = std::move(routes_.back());
    routes_.pop_back();
    close(top, std::move(result));
    showTop();
}

void Navigator::popUntil(const RoutePredicate& predicate) {
    // canPop ends the loop when the predicate accepts no name. historyChanged is emitted below
    // even if no route was closed.
    while (canPop() && !predicate(routes_.back().settings.name)) {
        Route top = std::move(routes_.back());
        routes_.pop_back();
        close(top, {});
    }
    showTop();
}

bool Navigator::removeRoute(const QString& name) {
    // Searched from the top, so of two routes with the same name the newer one goes.
    for (auto it = routes_.rbegin(); it != routes_.rend(); ++it) {
        if (it->settings.name != name && it->settings.path != name) continue;
        Route removed = std::move(*it);
        // A reverse iterator's base lies one past its element. With A, B, C and it at B, it.base()
        // points to C and next(it).base() to B, the one to erase.
        routes_.erase(std::next(it).base());
        close(removed, {});
        showTop();
        return true;
    }
    return false;
}

bool Navigator::removeFirstRoute(const QString& prefix) {
    // Searched from the bottom, unlike removeRoute, so the oldest match goes. An empty prefix
    // matches every named route, but unnamed ones are passed over.
    const auto found = std::find_if(routes_.begin(), routes_.end(), [&prefix](const Route& route) {
        return !route.settings.name.isEmpty() && route.settings.name.startsWith(prefix);
    });
    if (found == routes_.end()) return false;
    Route removed = std::move(*found);
    routes_.erase(found);
    close(removed, {});
    showTop();
    return true;
}

// False only when the page's guard refuses. If nothing can be popped, the page stays,
// leaveRequested leaves the decision to its listeners, and the answer is still true.
bool Navigator::maybePop() {
    if (auto* guard = dynamic_cast<PopGuard*>(currentPage()); guard && !guard->allowPop()) return false;
    if (canPop()) {
        back();
    } else {
        emit leaveRequested();
    }
    return true;
}

void Navigator::keyPressEvent(QKeyEvent* event) {
    if (event->key() != Qt::Key_Escape) return QWidget::keyPressEvent(event);
    // Escape counts as handled even when the guard refuses, so it does not travel on to the parent
    // widget.
    maybePop();
}

QString Navigator::currentRoute() const { return routes_.empty() ? QString() : routes_.back().settings.name; }

const routing::RouteSettings* Navigator::currentSettings() const {
    return routes_.empty() ? nullptr : &routes_.back().settings;
}

QWidget* Navigator::currentPage() const { return routes_.empty() ? nullptr : routes_.back().page.data(); }

QStringList Navigator::history() const {
    QStringList names;
    for (const Route& route : routes_) names << route.settings.name;
    return names;
}

void Navigator::showTop() {
    // From the top down, every page shows until the first opaque one.
    bool covered = false;
    // With opaque A, opaque B and a non-opaque C on top, C and B show and A is hidden. A route
    // whose page is gone neither shows nor covers anything.
    for (auto it = routes_.rbegin(); it != routes_.rend(); ++it) {
        if (!it->page) continue;
        it->page->setVisible(!covered);
        if (it->entry.opaque) covered = true;
    }
    for (Route& route : routes_) {
        // Raised from the bottom up, so the top page ends in front. isVisibleTo judges relative to
        // this navigator, which also works before the window itself is shown.
        if (route.page && route.page->isVisibleTo(this)) route.page->raise();
    }
    emit historyChanged();
}

void Navigator::resizeEvent(QResizeEvent* event) {
    for (Route& route : routes_) {
        // Hidden pages are resized too, so they fit when they are uncovered.
        if (route.page) route.page->setGeometry(rect());
    }
    QWidget::resizeEvent(event);
}

QCoro::Task<std::optional<bool>> Navigator::showDialog(QDialog* dialog, ui::Dismissible dismissible) {
    // The navigator can be destroyed while the dialog is open; this pointer is checked before
    // dialogs_ is touched after the wait.
    QPointer<Navigator> self(this);
    dialogs_.emplace_back(dialog);
    QWidget* host = window();
    const std::optional<bool> result = co_await ui::showDialog(host, dialog, dismissible);
    if (self) std::erase_if(self->dialogs_, [](const QPointer<QDialog>& open) { return !open || !open->isVisible(); });
    co_return result;
}

bool Navigator::isDialogOpen() const {
    for (const QPointer<QDialog>& dialog : dialogs_) {
        if (dialog && dialog->isVisible()) return true;
    }
    return false;
}

void Navigator::closeDialogs() {
    // The list is emptied first, because closing a dialog may resume showDialog above, which
    // erases from dialogs_ and would disturb a loop over it.
    const std::vector<QPointer<QDialog>> open = std::exchange(dialogs_, {});
    for (const QPointer<QDialog>& dialog : open) {
        if (dialog && dialog->isVisible()) ui::closeDialog(dialog, std::nullopt);
    }
}

namespace {

// The value the route leaves with; null without a route (no navigator of that id).
QCoro::Task<QVariant> valueOf(std::shared_ptr<RouteResult> result) {
    if (!result) co_return QVariant();
    QVariant value = co_await result->wait();
    co_return value;
}

}  // namespace

void installNavigatorPageNavigation() {
    // No function keeps a navigator: each looks it up per call, by id or from the page's parents.
    // If there is none, the call does nothing or answers with an empty value or false.
    routing::installPageNavigation({
        .push = [](int navigatorId, const QString& name, const QVariant& arguments) {
            if (Navigator* navigator = Navigator::withId(navigatorId)) navigator->push(name, arguments);
        },
        .close = [](QWidget* page, const QVariant& result) {
            Navigator* navigator = Navigator::of(page);
            // Only the current page may close itself; a call from a covered page would otherwise
            // take down the route above it.
            if (navigator && navigator->currentPage() == page) navigator->back(result);
        },
        .replace = [](QWidget* page, const QString& name, const QVariant& arguments) {
            Navigator* navigator = Navigator::of(page);
            if (navigator && navigator->currentPage() == page) navigator->replace(name, arguments);
        },
        .pushFrom = [](QWidget* page, const QString& name, const QVariant& arguments) {
            if (Navigator* navigator = Navigator::of(page)) navigator->push(name, arguments);
        },
        .pushForResult = [](int navigatorId, const QString& name, const QVariant& arguments) -> QCoro::Task<QVariant> {
            Navigator* navigator = Navigator::withId(navigatorId);
            if (!navigator) return valueOf(nullptr);
            // The push happens during this call; only the wait for the route's value is left to
            // the returned task.
            return valueOf(navigator->push(name, arguments));
        },
        .replaceRoute = [](int navigatorId, const QString& name, const QVariant& arguments) {
            if (Navigator* navigator = Navigator::withId(navigatorId)) navigator->replace(name, arguments);
        },
        .currentRoute = [](int navigatorId) {
            Navigator* navigator = Navigator::withId(navigatorId);
            return navigator ? navigator->currentRoute() : QString();
        },
        .popUntil = [](int navigatorId, const std::function<bool(const QString& routeName)>& predicate) {
            if (Navigator* navigator = Navigator::withId(navigatorId)) navigator->popUntil(predicate);
        },
        .pushFromForResult = [](QWidget* page, const QString& name, const QVariant& arguments) -> QCoro::Task<QVariant> {
            Navigator* navigator = Navigator::of(page);
            if (!navigator) return valueOf(nullptr);
            return valueOf(navigator->push(name, arguments));
        },
        .history = [](int navigatorId) {
            Navigator* navigator = Navigator::withId(navigatorId);
            return navigator ? navigator->history() : QStringList();
        },
        .removeFirstRoute = [](int navigatorId, const QString& prefix) {
            Navigator* navigator = Navigator::withId(navigatorId);
            return navigator && navigator->removeFirstRoute(prefix);
        },
        .escape = [](QWidget* page) {
            if (Navigator* navigator = Navigator::of(page)) navigator->maybePop();
        },
        .canGoBack = [](QWidget* page) {
            const Navigator* navigator = Navigator::of(page);
            return navigator && navigator->canPop();
        },
    });
}

}  // namespace iw::shell
