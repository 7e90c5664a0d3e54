/*
 * Gives a data change its JSON and text forms. The constructor stamps the event with the local
 * time of its making, toJson lays the fields out in a fixed order, and toString is that same JSON
 * dumped to one line.
 */
#include "sync_base/core/entity_handler.h"

#include "utils/local_now.h"

namespace iw::sync_base {

QString syncOperationText(SyncOperation operation) {
    switch (operation) {
    case SyncOperation::create: return QStringLiteral("SyncOperation.create");
    case SyncOperation::update: return QStringLiteral("SyncOperation.update");
    // The enumerator ends in an underscore because delete is a C++ keyword; the text carries the
    // plain word.
    case SyncOperation::delete_: return QStringLiteral("SyncOperation.delete");
    }
    return {};
}

DataChangeEvent::DataChangeEvent(nlohmann::ordered_json entityId, bool fromLocal, SyncOperation operation,
                                 std::optional<nlohmann::ordered_json> customData)
    : entityId(std::move(entityId)),
      operation(operation),
      localTime(localNow()),
      customData(std::move(customData)),
      fromLocal(fromLocal) {}

nlohmann::ordered_json DataChangeEvent::toJson() const {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["entityId"] = entityId;
    json["operation"] = syncOperationText(operation).toStdString();
    json["localTime"] = localTime.toString(Qt::ISODateWithMs).toStdString();
    // An event without custom data still gets the key, with a JSON null as its value.
    json["customData"] = customData.value_or(nullptr);
    json["fromLocal"] = fromLocal;
    return json;
}

QString DataChangeEvent::toString() const { return QString::fromStdString(toJson().dump()); }

}  // namespace iw::sync_base
