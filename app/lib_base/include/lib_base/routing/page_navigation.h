#pragma once
// Navigation for the pages of the packages below the shell, which cannot see its navigator:
// the shell installs the moves at start-up; tests install recorders. Without an
// installation a move is logged and does nothing. UI thread only.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>

namespace iw::routing {

struct PageNavigation {
    // Pushes the route on the navigator with that id (the main one is 0, the nested one 123).
    std::function<void(int navigatorId, const QString& name, const QVariant& arguments)> push;
    // Closes the route that shows the page, handing the result to its opener.
    std::function<void(QWidget* page, const QVariant& result)> close;
    // Replaces the route that shows the page by the named one, on the page's own navigator.
    std::function<void(QWidget* page, const QString& name, const QVariant& arguments)> replace{};
    // Pushes the route on the navigator that shows the page.
    std::function<void(QWidget* page, const QString& name, const QVariant& arguments)> pushFrom{};
    // Pushes the route and completes with the value it leaves with (null for none).
    std::function<QCoro::Task<QVariant>(int navigatorId, const QString& name, const QVariant& arguments)>
        pushForResult{};
    // Replaces the top route of the navigator with that id.
    std::function<void(int navigatorId, const QString& name, const QVariant& arguments)> replaceRoute{};
    // The name of the top route of the navigator with that id (empty for none).
    std::function<QString(int navigatorId)> currentRoute{};
    // Pops the navigator with that id until the predicate holds for its top route's name.
    std::function<void(int navigatorId, const std::function<bool(const QString& routeName)>& predicate)> popUntil{};
    // Pushes the route on the navigator that shows the page and completes with the value it
    // leaves with (null for none, or when no navigator shows the page).
    std::function<QCoro::Task<QVariant>(QWidget* page, const QString& name, const QVariant& arguments)>
        pushFromForResult{};
    // The route names of the navigator with that id, oldest first (empty for none).
    std::function<QStringList(int navigatorId)> history{};
    // Removes the oldest route of that navigator whose name starts with the prefix (routes
    // without a name are skipped), leaving the others; true when one went.
    std::function<bool(int navigatorId, const QString& prefix)> removeFirstRoute{};
    // What Esc does on the navigator that shows the page: back, unless the page holds it, or
    // out of the navigator when it has nothing to go back to.
    std::function<void(QWidget* page)> escape{};
    // Whether the navigator that shows the page has a route below it to go back to.
    std::function<bool(QWidget* page)> canGoBack{};
};

void installPageNavigation(PageNavigation navigation);
void pushRoute(int navigatorId, const QString& name, const QVariant& arguments = {});
void closePage(QWidget* page, const QVariant& result = {});
void replacePage(QWidget* page, const QString& name, const QVariant& arguments = {});
void pushFromPage(QWidget* page, const QString& name, const QVariant& arguments = {});
void replaceRoute(int navigatorId, const QString& name, const QVariant& arguments = {});
// Empty without an installation.
QString currentRoute(int navigatorId);
void popUntil(int navigatorId, const std::function<bool(const QString& routeName)>& predicate);
// Without an installation: logged, and null at once.
QCoro::Task<QVariant> pushRouteForResult(int navigatorId, const QString& name, const QVariant& arguments = {});
// Empty without an installation.
QStringList history(int navigatorId);
// False without an installation.
bool removeFirstRoute(int navigatorId, const QString& prefix);
// Without an installation: logged, and nothing happens.
void escapePage(QWidget* page);
// False without an installation.
bool canGoBackFrom(QWidget* page);
// Without an installation: logged, and null at once.
QCoro::Task<QVariant> pushFromPageForResult(QWidget* page, const QString& name, const QVariant& arguments = {});

}  // namespace iw::routing
