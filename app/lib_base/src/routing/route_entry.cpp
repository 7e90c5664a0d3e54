#include "lib_base/routing/route_entry.h"

#include <QUrl>

namespace iw::routing {

std::optional<QString> RouteSettings::parameter(const QString& key) const {
    const auto found = parameters.constFind(key);
    if (found == parameters.constEnd()) return std::nullopt;
    return *found;
}

std::optional<qint64> RouteSettings::integerParameter(const QString& key) const {
    const std::optional<QString> text = parameter(key);
    if (!text) return std::nullopt;
    bool isNumber = false;
    const qint64 value = text->toLongLong(&isNumber);
    if (!isNumber) return std::nullopt;
    return value;
}

RouteSettings parseRoute(const QString& name, QVariant arguments) {
    RouteSettings settings{name, name, {}, std::move(arguments)};
    const qsizetype mark = name.indexOf(QLatin1Char('?'));
    if (mark < 0) return settings;
    settings.path = name.left(mark);
    const QStringList pairs = name.mid(mark + 1).split(QLatin1Char('&'), Qt::SkipEmptyParts);
    for (const QString& pair : pairs) {
        const qsizetype equals = pair.indexOf(QLatin1Char('='));
        const QString key = equals < 0 ? pair : pair.left(equals);
        const QString value = equals < 0 ? QString() : pair.mid(equals + 1);
        settings.parameters.insert(QUrl::fromPercentEncoding(key.toUtf8()), QUrl::fromPercentEncoding(value.toUtf8()));
    }
    return settings;
}

QString routeWithQuery(const QString& path, const QueryPairs& pairs) {
    QString route = path;
    for (qsizetype i = 0; i < pairs.size(); ++i) {
        route += i == 0 ? QLatin1Char('?') : QLatin1Char('&');
        route += pairs[i].first + QLatin1Char('=') + QString::fromLatin1(QUrl::toPercentEncoding(pairs[i].second, "/"));
    }
    return route;
}

bool RouteEntry::matches(const QString& routeName) const {
    return routeName == name ||
           (routeName.size() > name.size() && routeName.startsWith(name) && routeName[name.size()] == QLatin1Char('?'));
}

const RouteEntry* findRoute(const RouteTable& table, const QString& routeName) {
    for (const RouteEntry& entry : table) {
        if (entry.matches(routeName)) return &entry;
    }
    return nullptr;
}

}  // namespace iw::routing
