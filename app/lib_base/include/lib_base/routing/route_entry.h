#pragma once
// Route entries: the pages every package contributes to the shell's route table.
//
// A route name is a path, optionally followed by "?" and name=value pairs joined by "&"; the
// values are percent-encoded by routeWithQuery and decoded by parseRoute, so a value may hold
// "&", "=" or "?" without changing the other parameters. An entry matches a name equal to its
// own, or one that starts with its own name followed by "?"; a table is searched first entry
// first, so of two entries with one name only the first is ever found.

#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace iw::routing {

using RouteParameters = QMap<QString, QString>;
using QueryPairs = QList<std::pair<QString, QString>>;

// What a page builder is given: the full name, its path, the query's parameters and the
// arguments of the navigation.
struct RouteSettings {
    QString name;
    QString path;
    RouteParameters parameters;
    QVariant arguments;

    // The parameter as text, none when absent.
    std::optional<QString> parameter(const QString& key) const;
    // The parameter as an integer, none when absent or not a number.
    std::optional<qint64> integerParameter(const QString& key) const;
};

RouteSettings parseRoute(const QString& name, QVariant arguments = {});
// path + "?" + the pairs, each value percent-encoded ("/" kept); the path alone without pairs.
QString routeWithQuery(const QString& path, const QueryPairs& pairs);

using PageBuilder = std::function<QWidget*(const RouteSettings& settings)>;
// Puts the route's services into the dependency registry; they go when the route closes.
using RouteBinding = std::function<void()>;
// Gives another route name to go to instead, or none to open the route as asked.
using RouteMiddleware = std::function<std::optional<QString>(const QString& name)>;

enum class RouteTransition { standard, dialog, horizontalSlide };

// Every member has an initializer, so entries can name only the members they set.
struct RouteEntry {
    QString name{};
    PageBuilder page{};
    RouteBinding binding{};
    std::vector<RouteMiddleware> middlewares{};
    bool opaque = true;
    bool fullscreenDialog = false;
    RouteTransition transition = RouteTransition::standard;
    // The navigator builds the page again when the interface language changes, so that it shows
    // the new language. Off for a page that holds an open document or entry (a new one would
    // reopen it and lose what is not saved) or a navigator of its own (which rebuilds its own
    // pages): such a page shows the new language when it is opened next.
    bool rebuiltOnLanguageChange = true;

    bool matches(const QString& routeName) const;
};

using RouteTable = std::vector<RouteEntry>;

// The first entry that matches, or nullptr.
const RouteEntry* findRoute(const RouteTable& table, const QString& routeName);

}  // namespace iw::routing
