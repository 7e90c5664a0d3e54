#pragma once
// What a data set gives the generic sync engine: a stream of its changes and the tasks that
// sync them (the full sync when asked without an event).

#include "sync_base/sync/queue/sync_task.h"

#include "lib_base/broadcast.h"

#include <QDateTime>
#include <QString>
#include <nlohmann/json.hpp>

#include <memory>
#include <optional>

namespace iw::sync_base {

enum class SyncOperation { create, update, delete_ };
QString syncOperationText(SyncOperation operation);  // "SyncOperation.create"

struct DataChangeEvent {
    DataChangeEvent(nlohmann::ordered_json entityId, bool fromLocal, SyncOperation operation,
                    std::optional<nlohmann::ordered_json> customData = std::nullopt);

    nlohmann::ordered_json entityId;  // "autoSync" for pushes
    SyncOperation operation;
    QDateTime localTime;  // when the event was made
    std::optional<nlohmann::ordered_json> customData;
    bool fromLocal;

    // {"entityId", "operation", "localTime" (ISO 8601), "customData", "fromLocal"}
    nlohmann::ordered_json toJson() const;
    QString toString() const;
};

class IEntityHandler {
public:
    virtual ~IEntityHandler() = default;
    virtual Broadcast<DataChangeEvent>& changeStream() = 0;
    // The task for the event, or the full sync without one; null when there is nothing to do.
    virtual std::shared_ptr<SyncTask> createTask(const std::optional<DataChangeEvent>& event = std::nullopt) = 0;
    virtual void dispose() = 0;
};

}  // namespace iw::sync_base
