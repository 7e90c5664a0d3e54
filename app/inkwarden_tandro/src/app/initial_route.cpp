/*
 * Turns what a window was started with into the first route its navigator pushes. The overload for
 * an argument list serves the main window, the one for a JSON text serves a secondary window, and
 * both fall back to "/" when no file is to be opened.
 */
#include "app/initial_route.h"

#include "file_explorer/file_routes.h"
#include "lib_base/alog.h"
#include "lib_base/routing/route_entry.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace iw::shell {

// Only the first argument counts; further ones appear in the log alone.
QString _getFileOpenRoute(const QStringList& arguments) {
    ALog(QStringLiteral("MyApp _getFileOpenRoute() argument  ") + arguments.join(QLatin1Char(' ')), ALogMode::debug);
    if (arguments.isEmpty()) return QStringLiteral("/");
    ALog(QStringLiteral("MyApp _getFileOpenRoute() List<String> "), ALogMode::debug);
    // Encoded, so a file name holding "&" or "=" stays one path.
    return routing::routeWithQuery(QStringLiteral("/"), {{QStringLiteral("path"), arguments.first()}});
}

QString _getFileOpenRoute(const QString& argumentJson, std::optional<int> windowId) {
    ALog(QStringLiteral("MyApp _getFileOpenRoute() argument  ") + argumentJson, ALogMode::debug);
    ALog(QStringLiteral("MyApp _getFileOpenRoute() String? "), ALogMode::debug);
    // Must come before the parsing, because an empty text is a JSON error and would throw.
    if (argumentJson.isEmpty()) return QStringLiteral("/");
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(argumentJson.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError)
        throw RouteArgumentError(QStringLiteral("FormatException: the window's argument is not JSON (%1 at %2): %3")
                                     .arg(error.errorString())
                                     .arg(error.offset)
                                     .arg(argumentJson));
    if (!document.isObject())
        throw RouteArgumentError(QStringLiteral("FormatException: the window's argument is not a JSON object: ") +
                                 argumentJson);
    const QVariantMap object = document.object().toVariantMap();
    // A missing "business" reads as an empty string, so it also ends at "/".
    if (object.value(QStringLiteral("business")).toString() != QStringLiteral("file_open")) return QStringLiteral("/");
    // The whole object goes along, so the route can take its other fields from it. A missing
    // "path" arrives as an empty string.
    return file_explorer::getOpenFileRoute(object.value(QStringLiteral("path")).toString(), object, windowId);
}

}  // namespace iw::shell
