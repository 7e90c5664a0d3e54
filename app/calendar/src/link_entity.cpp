/*
 * Converts a link between JSON text, a JSON object and the struct, and hashes it. Each field is
 * optional: reading takes a missing key or a value of the wrong type as no value, and writing puts
 * null for it, so a link without some fields survives the trip both ways.
 */
#include "calendar/link_entity.h"

#include <QJsonDocument>
#include <QJsonValue>

namespace iw::calendar {
namespace {

std::optional<QString> textOf(const QJsonObject& map, const char* key) {
    const QJsonValue value = map.value(QLatin1String(key));
    if (!value.isString()) return std::nullopt;
    return value.toString();
}

std::optional<int> integerOf(const QJsonObject& map, const char* key) {
    const QJsonValue value = map.value(QLatin1String(key));
    // JSON has one number type, so a fraction passes this check; toInt then gives 0 for it, as for
    // 2.5.
    if (!value.isDouble()) return std::nullopt;
    return value.toInt();
}

template <class T>
QJsonValue jsonOf(const std::optional<T>& field) {
    return field ? QJsonValue(*field) : QJsonValue(QJsonValue::Null);
}

template <class T>
size_t hashOf(const std::optional<T>& field, size_t seed) {
    // A missing field adds 0, which leaves the XOR in qHash unchanged.
    return field ? ::qHash(*field, seed) : 0;
}

}  // namespace

LinkEntity LinkEntity::fromMap(const QJsonObject& map) {
    return LinkEntity{textOf(map, "appName"), textOf(map, "filePath"), textOf(map, "fileId"),
                      integerOf(map, "page"),  textOf(map, "pageId"),   textOf(map, "taskTitle")};
}

// Text that does not parse gives an empty object, and so a link with no field set.
LinkEntity LinkEntity::fromJson(const QString& json) { return fromMap(QJsonDocument::fromJson(json.toUtf8()).object()); }

QJsonObject LinkEntity::toMap() const {
    return QJsonObject{{QStringLiteral("appName"), jsonOf(appName)}, {QStringLiteral("filePath"), jsonOf(filePath)},
                       {QStringLiteral("fileId"), jsonOf(fileId)},   {QStringLiteral("page"), jsonOf(page)},
                       {QStringLiteral("pageId"), jsonOf(pageId)},   {QStringLiteral("taskTitle"), jsonOf(taskTitle)}};
}

QString LinkEntity::toJson() const { return QString::fromUtf8(QJsonDocument(toMap()).toJson(QJsonDocument::Compact)); }

size_t qHash(const LinkEntity& link, size_t seed) {
    return hashOf(link.appName, seed) ^ hashOf(link.filePath, seed) ^ hashOf(link.fileId, seed) ^ hashOf(link.page, seed) ^
           hashOf(link.pageId, seed) ^ hashOf(link.taskTitle, seed);
}

}  // namespace iw::calendar
