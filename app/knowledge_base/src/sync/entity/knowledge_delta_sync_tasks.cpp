/*
 * Applies one change event to a single entry or knowledge base. Each task pairs a local row with a
 * server record, either of which may be absent, and hands the pair to its executor. A usable push
 * message supplies the server record itself; otherwise the local row is read by the event's
 * entityId and the server is asked by that row's service id. The entry task picks the route by
 * whether the message can be read, the base task by fromLocal. A delete is handed on as an absent
 * server record.
 */
#include "knowledge_base/sync/entity/knowledge_delta_sync_tasks.h"

#include "knowledge_base/sync/entity/knowledge_executors.h"

#include "sync_base/utils/sync_errors.h"

namespace iw::knowledge_base {
namespace {

using sync_base::ErrorCode;
using sync_base::SyncException;

// Takes a JSON integer or a string holding one: 42 and "42" both give 42, while "4x", 4.0 and null
// throw DATA_FORMAT_ERROR.
std::int64_t localId(const sync_base::DataChangeEvent& event) {
    const Json& id = event.entityId;
    if (id.is_number_integer()) return id.get<std::int64_t>();
    if (id.is_string()) {
        bool ok = false;
        const std::int64_t value = QString::fromStdString(id.get<std::string>()).toLongLong(&ok);
        if (ok) return value;
    }
    throw SyncException(ErrorCode::DATA_FORMAT_ERROR, QStringLiteral("entityId is no integer: ") + QString::fromStdString(id.dump()));
}

// True for an add or update, false for a delete; any other message type is no valid push.
bool keepsServerRecord(const AutoMessageEntity& message) {
    // A missing type becomes empty text, matches none of the three names and throws as well.
    const QString type = message.messageType.value_or(QString());
    if (type == QLatin1String("ADD_DIGEST") || type == QLatin1String("UPDATE_DIGEST")) return true;
    if (type == QLatin1String("DELETE_DIGEST")) return false;
    throw SyncException(ErrorCode::DATA_FORMAT_ERROR, QStringLiteral("unknown messageType: ") + type);
}

}  // namespace

// Missing customData, customData that is no object and a message that fails to parse all give the
// same empty result, so callers cannot tell them apart.
std::optional<AutoMessageEntity> autoMessageOf(const sync_base::DataChangeEvent& event) {
    if (!event.customData || !event.customData->is_object()) return std::nullopt;
    try {
        return AutoMessageEntity::fromJson(*event.customData);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// Copies field by field, so a field added to both types reaches the executor only when it is added
// here too. Name, description and uniqueIdentifier are not copied; for knowledge bases
// baseFromPush takes them from the message.
SummaryEntity summaryFromPush(const AutoMessageEntity& m) {
    SummaryEntity record;
    record.commentHandwriteName = m.commentHandwriteName;
    record.commentStr = m.commentStr;
    record.content = m.content;
    record.createTime = m.createTime;
    record.creationTime = m.creationTime;
    record.handwriteInnerName = m.handwriteInnerName;
    record.handwriteMD5 = m.handwriteMD5;
    record.id = m.id;
    record.isDeleted = m.isDeleted;
    record.isSummaryGroup = m.isSummaryGroup;
    record.lastModifiedTime = m.lastModifiedTime;
    record.md5Hash = m.md5Hash;
    record.metadata = m.metadata;
    record.parentUniqueIdentifier = m.parentUniqueIdentifier;
    record.sourcePath = m.sourcePath;
    record.sourceType = m.sourceType;
    record.updateTime = m.updateTime;
    record.userId = m.userId;
    return record;
}

template <class R>
static QueryAllSummaryGroupsResponseSummaryDOList baseRecordOf(const R& r) {
    QueryAllSummaryGroupsResponseSummaryDOList base;
    base.id = r.id;
    base.name = r.name;
    base.uniqueIdentifier = r.uniqueIdentifier;
    base.description = r.description;
    base.lastModifiedTime = r.lastModifiedTime;
    base.creationTime = r.creationTime;
    base.md5Hash = r.md5Hash;
    return base;
}

QueryAllSummaryGroupsResponseSummaryDOList baseFromPush(const AutoMessageEntity& message) { return baseRecordOf(message); }
QueryAllSummaryGroupsResponseSummaryDOList baseFromSummary(const SummaryEntity& record) { return baseRecordOf(record); }

KnowledgeDeltaSyncTask::KnowledgeDeltaSyncTask(sync_base::DataChangeEvent event)
    : SyncTask(sync_base::TaskPriority::normal), event_(std::move(event)) {}

void KnowledgeDeltaSyncTask::cancel() {
    SyncTask::cancel();
    // The executor built in execute() works with this same repository, so the cancel also reaches
    // the requests made through it.
    net_->cancel();
}

QCoro::Task<> KnowledgeDeltaSyncTask::execute() {
    const auto local = std::make_shared<LocalRepository>();
    KnowledgeEntryExecutor executor(makeEntryProcessor(local, net_));
    const std::optional<AutoMessageEntity> message = autoMessageOf(event_);
    // Without a usable message the event only names a local row, and both sides have to be looked
    // up.
    if (!message) {
        const std::int64_t id = localId(event_);
        auto getSummaryByIdTask = local->getSummaryById(id);
        std::optional<db::KnowledgeData> entry = co_await std::move(getSummaryByIdTask);
        std::optional<SummaryEntity> server;
        // A row without a service id has nothing to ask the server for, so the server side stays
        // empty.
        if (entry && entry->serviceId) {
            auto querySummaryByIdTask = net_->querySummaryById(*entry->serviceId);
            const QuerySummaryResponse answer = co_await std::move(querySummaryByIdTask);
            // An answer with no records leaves server empty, the same as for a row that has no
            // service id.
            if (answer.summaryDOList && !answer.summaryDOList->empty()) server = answer.summaryDOList->front();
        }
        auto executing = executor.execute(std::move(entry), std::move(server));
        co_await std::move(executing);
        co_return;
    }
    SummaryEntity server = summaryFromPush(*message);
    std::optional<db::KnowledgeData> entry;
    // A push without an id cannot be matched to a row, so the executor gets the server record with
    // no local entry.
    if (message->id) {
        QCoro::Task<std::optional<db::KnowledgeData>> reading = local->getSummaryByServerId(*message->id);
        entry = co_await std::move(reading);
    }
    // An unknown message type throws here, before the executor has run, so such a push changes
    // nothing.
    if (keepsServerRecord(*message)) {
        auto executing = executor.execute(std::move(entry), std::move(server));
        co_await std::move(executing);
    } else {
        // The record built from the push is held back: for a delete the executor must see a server
        // without this entry.
        auto executing = executor.execute(std::move(entry), std::nullopt);
        co_await std::move(executing);
    }
}

KnowledgeBaseDeltaSyncTask::KnowledgeBaseDeltaSyncTask(sync_base::DataChangeEvent event)
    : SyncTask(sync_base::TaskPriority::normal), event_(std::move(event)) {}

void KnowledgeBaseDeltaSyncTask::cancel() {
    net_->cancel();
    SyncTask::cancel();
}

QCoro::Task<> KnowledgeBaseDeltaSyncTask::execute() {
    const auto local = std::make_shared<LocalRepository>();
    KnowledgeBaseExecutor executor(makeBaseProcessor(local, net_));
    // For a local event entityId is the local row's id; the push route below never reads it.
    if (event_.fromLocal) {
        const std::int64_t id = localId(event_);
        auto getSummaryGroupByIdTask = local->getSummaryGroupById(id);
        std::optional<db::KnowledgeBaseData> base = co_await std::move(getSummaryGroupByIdTask);
        std::optional<QueryAllSummaryGroupsResponseSummaryDOList> server;
        if (base && base->serviceId) {
            auto querySummaryByIdTask = net_->querySummaryById(*base->serviceId);
            const QuerySummaryResponse answer = co_await std::move(querySummaryByIdTask);
            // The query returns summaries, so the record is cut down to the base form that the
            // executor takes.
            if (answer.summaryDOList && !answer.summaryDOList->empty()) server = baseFromSummary(answer.summaryDOList->front());
        }
        auto executing = executor.execute(std::move(base), std::move(server));
        co_await std::move(executing);
        co_return;
    }
    const std::optional<AutoMessageEntity> message = autoMessageOf(event_);
    // Unlike the entry task, there is no second route through entityId: a push that cannot be read
    // ends the task without a change.
    if (!message) co_return;
    QueryAllSummaryGroupsResponseSummaryDOList server = baseFromPush(*message);
    std::optional<db::KnowledgeBaseData> base;
    // The identifier takes precedence, and the server id is tried only when the identifier is null
    // or empty. With identifier "a" and id 9, a search for "a" that finds no row leaves base
    // empty; id 9 is not tried.
    if (message->uniqueIdentifier && !message->uniqueIdentifier->isEmpty()) {
      auto getSummaryGroupByUniqueIdentifierTask = local->getSummaryGroupByUniqueIdentifier(*message->uniqueIdentifier);
        base = co_await std::move(getSummaryGroupByUniqueIdentifierTask);
    } else if (message->id) {
      auto getSummaryGroupByServerIdTask = local->getSummaryGroupByServerId(*message->id);
        base = co_await std::move(getSummaryGroupByServerIdTask);
    }
    if (keepsServerRecord(*message)) {
        auto executing = executor.execute(std::move(base), std::move(server));
        co_await std::move(executing);
    } else {
        auto executing = executor.execute(std::move(base), std::nullopt);
        co_await std::move(executing);
    }
}

}  // namespace iw::knowledge_base
