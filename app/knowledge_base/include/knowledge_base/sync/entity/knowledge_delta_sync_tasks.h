#pragma once
// The delta tasks: one entry or one base after a single change, a local change event (the row
// id as entityId) or a "digest" push (the payload as custom data). Each run reads the rows as
// they are then and hands the pair to the same executor as the full sync.

#include "knowledge_base/generated/json/auto_message_entity.h"
#include "knowledge_base/generated/json/summary_records.h"
#include "knowledge_base/sync/core/net_repository.h"

#include "sync_base/core/entity_handler.h"

#include <memory>

namespace iw::knowledge_base {

// The push payload, or none when the event carries no message object.
std::optional<AutoMessageEntity> autoMessageOf(const sync_base::DataChangeEvent& event);
SummaryEntity summaryFromPush(const AutoMessageEntity& message);
QueryAllSummaryGroupsResponseSummaryDOList baseFromPush(const AutoMessageEntity& message);
QueryAllSummaryGroupsResponseSummaryDOList baseFromSummary(const SummaryEntity& record);

class KnowledgeDeltaSyncTask final : public sync_base::SyncTask {
public:
    explicit KnowledgeDeltaSyncTask(sync_base::DataChangeEvent event);
    QString typeName() const override { return QStringLiteral("KnowledgeDeltaSyncTask"); }
    // Sets the flag and ends every request of the task's own repository.
    void cancel() override;

protected:
    QCoro::Task<> execute() override;

private:
    sync_base::DataChangeEvent event_;
    std::shared_ptr<NetRepository> net_ = std::make_shared<NetRepository>();
};

class KnowledgeBaseDeltaSyncTask final : public sync_base::SyncTask {
public:
    explicit KnowledgeBaseDeltaSyncTask(sync_base::DataChangeEvent event);
    QString typeName() const override { return QStringLiteral("KnowledgeBaseDeltaSyncTask"); }
    // Sets the flag and ends every request of the task's own repository.
    void cancel() override;

protected:
    QCoro::Task<> execute() override;

private:
    sync_base::DataChangeEvent event_;
    std::shared_ptr<NetRepository> net_ = std::make_shared<NetRepository>();
};

}  // namespace iw::knowledge_base
