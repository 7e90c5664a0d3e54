#pragma once
// SingleEntitySyncExecutor: the sync of one entity. It asks its processor to compare the local
// row with the server record and runs the operation of the result's name; an operation whose
// side is missing ends the task with "local data is null" or "Server data is null".

#include "knowledge_base/core/utils/log.h"
#include "knowledge_base/sync/entity/entity_sync_processor.h"

#include "core/iw_error.h"

#include <memory>

namespace iw::knowledge_base {

// The text of a row or record in the executor's lines: its own text form, else its JSON.
template <class T>
QString syncLogText(const std::optional<T>& value) {
    if (!value) return QStringLiteral("null");
    if constexpr (requires { value->toString(); }) {
        return value->toString();
    } else {
        return QString::fromStdString(value->toJson().dump());
    }
}

template <class L, class S>
class SingleEntitySyncExecutor {
public:
    explicit SingleEntitySyncExecutor(std::shared_ptr<EntitySyncProcessor<L, S>> processor) : processor_(std::move(processor)) {}

    QCoro::Task<> execute(std::optional<L> local, std::optional<S> server) {
        logd(QStringLiteral("SingleEntitySyncExecutor: execute local ") + syncLogText(local) + QStringLiteral("  "));
        logd(QStringLiteral("SingleEntitySyncExecutor: execute server ") + syncLogText(server) + QStringLiteral("  "));
        QCoro::Task<CompareResult> comparing = processor_->compareData(local, server);
        const CompareResult result = co_await std::move(comparing);
        logd(QStringLiteral("SingleEntitySyncExecutor: compareData : ") + logText(result));
        QCoro::Task<> running = operation(result, std::move(local), std::move(server));
        co_await std::move(running);
    }

private:
    QCoro::Task<> operation(CompareResult result, std::optional<L> local, std::optional<S> server) {
        switch (result) {
        case CompareResult::noChange: return processor_->noChange(std::move(local), std::move(server));
        case CompareResult::cloudDelete: return processor_->cloudDelete(take(std::move(local)));
        case CompareResult::cloudUpdate: return processor_->cloudUpdate(take(std::move(local)));
        case CompareResult::cloudAdd: return processor_->cloudAdd(take(std::move(local)));
        case CompareResult::localAdd: return processor_->localAdd(take(std::move(server)));
        case CompareResult::localUpdate: return processor_->localUpdate(take(std::move(server)));
        case CompareResult::localDelete: return processor_->localDelete(take(std::move(local)));
        }
        return processor_->noChange(std::move(local), std::move(server));
    }
    static L take(std::optional<L> local) {
        if (!local) throw IwError(QStringLiteral("local data is null"));
        return std::move(*local);
    }
    static S take(std::optional<S> server) {
        if (!server) throw IwError(QStringLiteral("Server data is null"));
        return std::move(*server);
    }

    std::shared_ptr<EntitySyncProcessor<L, S>> processor_;
};

}  // namespace iw::knowledge_base
