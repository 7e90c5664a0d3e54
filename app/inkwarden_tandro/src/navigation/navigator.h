#pragma once
// The navigator of one window (or of a nested frame such as the adapter dialog): a stack of
// routes, each a page built from a route entry.
//
// Contract later screens rely on:
// - push builds the page at once and shows it on top; the returned RouteResult completes
//   when the route leaves the stack (back with a result, or none when it is replaced or
//   removed). Middlewares of the entry may send the navigation to another name first.
// - Each route opens a dependency-registry scope before its binding runs and its page is
//   built; page-bound entries made while it is open go when the route leaves the stack.
// - back pops the top route (never the last one); popUntil pops until the predicate holds
//   for the top route; replace swaps the top route; pushAndRemoveUntil pushes and then
//   removes every route above the topmost one the predicate keeps; removeRoute takes the
//   topmost route of a name out wherever it is, without closing the others; removeFirstRoute
//   the oldest one whose name starts with a prefix.
// - history() lists the route names, oldest first; historyChanged tells of every change.
// - Pages that are not opaque show the page below them too.
// - A pushed page comes in with its entry's transition (route_transition.h) when UI effects
//   are on; it is at its place at once when they are off.
// - Dialog routes: showDialog opens a dialog window-modally over the navigator's window
//   (iw::ui::showDialog) and counts it as open until it closes; closeDialogs closes every one.
// - A navigator made with an id can be found by it (withId) while it exists.
// - A change of the interface language (QEvent::LanguageChange) rebuilds every page of the
//   stack whose entry asks for it (RouteEntry::rebuiltOnLanguageChange), on the next turn of the
//   event loop: the old page goes first, then the entry builds the new one with the same
//   settings, inside the route's scope, so page-bound controllers the old page left in that
//   scope serve the new one. The routes, their results and the open dialogs stay.
// UI thread only.

#include "lib_base/routing/pop_guard.h"
#include "lib_base/routing/route_entry.h"
#include "lib_base/ui/dialog_presenter.h"

#include <QDialog>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace iw::shell {

// The pages' answer to pop requests, shared with the packages below the shell.
using routing::PopGuard;

// The outcome of one pushed route.
class RouteResult : public QObject {
    Q_OBJECT
public:
    bool isDone() const { return done_; }
    const QVariant& value() const { return value_; }
    // The value the route left with (null for none).
    QCoro::Task<QVariant> wait();
    void complete(QVariant value);

signals:
    void completed();

private:
    bool done_ = false;
    QVariant value_;
};

// Gives the entry that builds a route; it chooses the fallback page for unknown names.
using RouteGenerator = std::function<routing::RouteEntry(const routing::RouteSettings& settings)>;
using RoutePredicate = std::function<bool(const QString& routeName)>;

class Navigator : public QWidget {
    Q_OBJECT
public:
    explicit Navigator(RouteGenerator generator, std::optional<int> id = std::nullopt, QWidget* parent = nullptr);
    ~Navigator() override;

    static Navigator* withId(int id);
    // The navigator that shows the widget, or nullptr.
    static Navigator* of(const QWidget* widget);

    std::shared_ptr<RouteResult> push(const QString& name, QVariant arguments = {});
    std::shared_ptr<RouteResult> replace(const QString& name, QVariant arguments = {});
    std::shared_ptr<RouteResult> pushAndRemoveUntil(const QString& name, const RoutePredicate& keep,
                                                    QVariant arguments = {});
    bool canPop() const { return routes_.size() > 1; }
    void back(QVariant result = {});
    void popUntil(const RoutePredicate& predicate);
    bool removeRoute(const QString& name);
    // Takes out the oldest route whose name starts with the prefix (unnamed ones skipped).
    bool removeFirstRoute(const QString& prefix);
    // A pop request: the top page may refuse it (PopGuard); otherwise the top route pops, or,
    // when it is the last one, leaveRequested tells that the window's content would be left.
    // True when the request was not refused.
    bool maybePop();

    QString currentRoute() const;
    const routing::RouteSettings* currentSettings() const;
    QWidget* currentPage() const;
    QStringList history() const;

    QCoro::Task<std::optional<bool>> showDialog(QDialog* dialog, ui::Dismissible dismissible);
    bool isDialogOpen() const;
    void closeDialogs();

signals:
    void historyChanged();
    void leaveRequested();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Route {
        QString scope;
        routing::RouteSettings settings;
        routing::RouteEntry entry;
        QPointer<QWidget> page;
        std::shared_ptr<RouteResult> result;
    };

    Route open(const QString& name, QVariant arguments);
    void close(Route& route, QVariant result);
    void showTop();
    QWidget* buildPage(const Route& route);
    void rebuildPages();

    RouteGenerator generator_;
    std::optional<int> id_;
    std::vector<Route> routes_;
    std::vector<QPointer<QDialog>> dialogs_;
    bool rebuildQueued_ = false;
};

// Lets the pages of the packages below the shell push routes on a navigator by its id or on the
// one that shows them, and replace or close the route that shows them
// (lib_base/routing/page_navigation.h). MyApp installs it.
void installNavigatorPageNavigation();

}  // namespace iw::shell
