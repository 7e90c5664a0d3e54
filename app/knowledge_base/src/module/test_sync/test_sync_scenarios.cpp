// The scenario buttons of the sync test page: each sets up one situation on the default base
// through the store and the summary API, for the next full sync to resolve.

#include "knowledge_base/module/test_sync/test_sync_logic.h"

#include "test_sync_values.h"

#include <nlohmann/json.hpp>

namespace iw::knowledge_base {
namespace {

using test_sync::Moment;
using test_sync::moment;
using test_sync::orNull;

// Returned as an ordinary outcome and not thrown, so frame() shows it without the failure prefix
// and without a trace.
const QString notSynced = QStringLiteral("❌ 未找到已同步的摘要，请先创建并同步一个摘要");
const QString notSyncedShort = QStringLiteral("❌ 未找到已同步的摘要");
// The source type given to the entries created here, the same for local rows and for those added
// on the server.
constexpr std::int64_t createdInApp = 4;

// Each choice also asks for a server id. The last two do not look at the sync state, so they can
// pick a row with local changes still pending.
enum class RowChoice { synced, uploaded, withHandwriting };

// A missing id, 0 and negative values count as not uploaded. Since matches() goes through this
// test for each choice, the scenarios may dereference serviceId of a row from firstRow() without a
// further check.
bool uploaded(const db::KnowledgeData& row) { return row.serviceId && *row.serviceId > 0; }

bool matches(const db::KnowledgeData& row, RowChoice choice) {
    switch (choice) {
    case RowChoice::synced: return uploaded(row) && row.syncState == db::KnowledgeSyncStatus::synced;
    case RowChoice::uploaded: return uploaded(row);
    // A handwriting name that is present but empty counts as having none.
    case RowChoice::withHandwriting: return uploaded(row) && row.commentHandwriteName && !row.commentHandwriteName->isEmpty();
    }
    // Reached just for a value outside the enumeration; it then fits no row.
    return false;
}

// The first entry of the default base that fits the choice.
QCoro::Task<std::optional<db::KnowledgeData>> firstRow(const DatabaseRepo& store, RowChoice choice) {
    // Reads the whole default base and keeps the store's order, so which row is first depends on
    // the store. The row is returned as a copy and keeps its old values after the scenario edits
    // or deletes the original.
    QCoro::Task<std::vector<db::KnowledgeData>> reading = store.getKnowledgeListByBaseUniqueAttribute(QString());
    const std::vector<db::KnowledgeData> rows = co_await std::move(reading);
    for (const db::KnowledgeData& row : rows)
        if (matches(row, choice)) co_return std::optional<db::KnowledgeData>(row);
    co_return std::nullopt;
}

// The metadata whose only key is the identifier, written without blanks.
QString identifierMetadata(const QString& uuid) {
    // The nested braces make nlohmann build an object with one key, not an array. The identifier
    // "abc" gives {"unique_identifier":"abc"}, and dump() without an indent adds no line breaks.
    return QString::fromStdString(nlohmann::ordered_json{{"unique_identifier", uuid.toStdString()}}.dump());
}

// Fills in what each server edit needs, the id and the time. The caller then sets the fields its
// scenario is about.
UpdateSummaryRequestBody serverEdit(qint64 serverId, const Moment& at) {
    UpdateSummaryRequestBody body;
    body.id = serverId;
    body.lastModifiedTime = at.milliseconds;
    return body;
}

// Builds the body for an entry in the default base, hence the blank parent. The hash is taken from
// the caller and not computed from the content, which lets a scenario send a made-up one.
AddSummaryRequestBody serverAdd(const QString& content, const QString& uuid, const QString& md5Hash, const QString& metadata, const Moment& at) {
    AddSummaryRequestBody body;
    body.content = content;
    body.parentUniqueIdentifier = QString();
    body.uniqueIdentifier = uuid;
    body.sourceType = createdInApp;
    body.md5Hash = md5Hash;
    body.metadata = metadata;
    // Both times are the same moment, so the entry does not look edited after its creation.
    body.creationTime = body.lastModifiedTime = at.milliseconds;
    return body;
}

QString errorMessage(const std::optional<QString>& message) { return orNull(message); }

}  // namespace

// Writes to the store alone: the server is not called and no sync is started, so the new row waits
// for the next full sync. One moment supplies the text and both times.
QCoro::Task<> TestSyncLogic::testLocalAddSummary() {
    return frame(QStringLiteral("正在测试本地新增摘要..."), QStringLiteral("❌ 本地新增摘要失败: "), [this]() -> QCoro::Task<QString> {
        const Moment at = moment();
        QCoro::Task<db::KnowledgeData> adding = store_.addKnowledge(
            QStringLiteral("测试本地新增摘要内容 - ") + at.text, QString(), createdInApp,
            NewKnowledge{.commentStr = QStringLiteral("测试评论"), .creationTime = at.now, .lastModifiedTime = at.now,
                         .metadata = QStringLiteral("{\"test\": \"local_add\"}")});
        const db::KnowledgeData added = co_await std::move(adding);
        co_return QStringLiteral("✅ 本地新增摘要成功！\nID: %1\n状态: 待同步\n\n建议操作: 点击\"执行完整同步\"查看是否成功上传到云端").arg(added.id);
    });
}

QCoro::Task<> TestSyncLogic::testLocalUpdateSummary() {
    return frame(QStringLiteral("正在测试本地修改摘要..."), QStringLiteral("❌ 本地修改摘要失败: "), [this]() -> QCoro::Task<QString> {
        const Moment at = moment();
        QCoro::Task<std::optional<db::KnowledgeData>> choosing = firstRow(store_, RowChoice::synced);
        // A synced row is needed here so that the edit is what makes it pending; a row with older
        // changes would not show that.
        const std::optional<db::KnowledgeData> row = co_await std::move(choosing);
        if (!row) co_return notSynced;
        QCoro::Task<std::int64_t> updating =
            store_.updateKnowledge(row->id, KnowledgeChanges{.content = QStringLiteral("【已修改】") + row->content + QStringLiteral(" - 修改时间: ") + at.text});
        co_await std::move(updating);
        // Sent after the update has been awaited, so that whoever reacts to it finds the new
        // content in the store.
        manager_.notifyLocalKnowledgeChange(row->id, SyncOperation::update);
        // The row was read before the update, so this shows the original content. The content is
        // filled in last, which keeps a "%2" inside it from being replaced by a later arg().
        co_return QStringLiteral("✅ 本地修改摘要成功！\nID: %1\n原内容: %2\n新状态: 待同步\n\n建议操作: 点击\"执行完整同步\"查看是否成功更新到云端")
            .arg(row->id)
            .arg(row->content);
    });
}

// The chosen row is copied out before the delete, so its id and content can still be reported
// afterwards. The server is not told here; that is left to the next full sync.
QCoro::Task<> TestSyncLogic::testLocalDeleteSummary() {
    return frame(QStringLiteral("正在测试本地删除摘要..."), QStringLiteral("❌ 本地删除摘要失败: "), [this]() -> QCoro::Task<QString> {
        QCoro::Task<std::optional<db::KnowledgeData>> choosing = firstRow(store_, RowChoice::synced);
        const std::optional<db::KnowledgeData> row = co_await std::move(choosing);
        if (!row) co_return notSynced;
        QCoro::Task<std::int64_t> deleting = store_.deleteKnowledgeById(row->id);
        co_await std::move(deleting);
        co_return QStringLiteral("✅ 本地删除摘要成功！\nID: %1\n内容: %2\n新状态: 待同步删除\n\n建议操作: 点击\"执行完整同步\"查看是否成功从云端删除")
            .arg(row->id)
            .arg(row->content);
    });
}

// Creates the entry on the server alone, without a matching local row, so that the next sync has
// something to download.
QCoro::Task<> TestSyncLogic::testCloudAddSummary() {
    return frame(QStringLiteral("正在测试云端新增摘要..."), QStringLiteral("❌ 云端新增摘要失败: "), [this]() -> QCoro::Task<QString> {
        const Moment at = moment();
        const QString uuid = test_sync::newUuid();
        // The hash is a readable marker built from the new identifier, not a digest of the
        // content, so it tells apart entries made by separate clicks.
        AddSummaryRequestBody body = serverAdd(QStringLiteral("测试云端新增摘要内容 - ") + at.text, uuid, QStringLiteral("cloud_add_md5_") + uuid,
                                               QStringLiteral("{\"test\": \"cloud_add\"}"), at);
        body.commentStr = QStringLiteral("云端测试评论");
        QCoro::Task<AddResponse> adding = net_->addSummary(body);
        const AddResponse answer = co_await std::move(adding);
        // A refusal by the server arrives as an answer, not as an exception, so it has to be
        // turned into a message here; frame() would show it as a normal result.
        if (answer.success != true) co_return QStringLiteral("❌ 云端新增摘要失败: ") + errorMessage(answer.errorMsg);
        // A successful answer without an id is shown with 0.
        co_return QStringLiteral("✅ 云端新增摘要成功！\n服务端ID: %1\n\n建议操作: 点击\"执行完整同步\"查看是否成功下载到本地").arg(answer.id.value_or(0));
    });
}

// Changes the server's copy and leaves the local row as it is, so the two differ until the next
// sync. Any uploaded row will do, whatever its sync state.
QCoro::Task<> TestSyncLogic::testCloudUpdateSummary() {
    return frame(QStringLiteral("正在测试云端修改摘要..."), QStringLiteral("❌ 云端修改摘要失败: "), [this]() -> QCoro::Task<QString> {
        const Moment at = moment();
        QCoro::Task<std::optional<db::KnowledgeData>> choosing = firstRow(store_, RowChoice::uploaded);
        const std::optional<db::KnowledgeData> row = co_await std::move(choosing);
        if (!row) co_return notSynced;
        UpdateSummaryRequestBody body = serverEdit(*row->serviceId, at);
        body.content = QStringLiteral("【云端已修改】") + row->content + QStringLiteral(" - 修改时间: ") + at.text;
        // The hash is changed together with the content, again as a marker and not as a digest.
        body.md5Hash = QStringLiteral("cloud_update_md5_") + at.ms;
        QCoro::Task<ModifyResponse> updating = net_->updateSummary(body);
        const ModifyResponse answer = co_await std::move(updating);
        if (answer.success != true) co_return QStringLiteral("❌ 云端修改摘要失败: ") + errorMessage(answer.errorMsg);
        co_return QStringLiteral("✅ 云端修改摘要成功！\n服务端ID: %1\n本地ID: %2\n\n建议操作: 点击\"执行完整同步\"查看本地是否更新")
            .arg(*row->serviceId)
            .arg(row->id);
    });
}

// Deletes on the server and leaves the local row in place, which is the difference the next sync
// has to settle. The report can therefore use both the server id and the local id.
QCoro::Task<> TestSyncLogic::testCloudDeleteSummary() {
    return frame(QStringLiteral("正在测试云端删除摘要..."), QStringLiteral("❌ 云端删除摘要失败: "), [this]() -> QCoro::Task<QString> {
        QCoro::Task<std::optional<db::KnowledgeData>> choosing = firstRow(store_, RowChoice::uploaded);
        const std::optional<db::KnowledgeData> row = co_await std::move(choosing);
        if (!row) co_return notSynced;
        // Needs a server id, which the uploaded choice guarantees.
        QCoro::Task<ModifyResponse> deleting = net_->deleteSummary(*row->serviceId);
        const ModifyResponse answer = co_await std::move(deleting);
        if (answer.success != true) co_return QStringLiteral("❌ 云端删除摘要失败: ") + errorMessage(answer.errorMsg);
        co_return QStringLiteral("✅ 云端删除摘要成功！\n服务端ID: %1\n本地ID: %2\n内容: %3\n\n建议操作: 点击\"执行完整同步\"查看本地是否删除")
            .arg(*row->serviceId)
            .arg(row->id)
            .arg(row->content);
    });
}

// Starts from a synced row, where both sides are taken to agree, and gives each side its own edit
// of the same old content. For the content "A" the server gets one prefix before "A" and the store
// another, so neither version contains the other's change.
QCoro::Task<> TestSyncLogic::testConflictBothUpdate() {
    return frame(QStringLiteral("正在测试本地和云端同时修改冲突..."), QStringLiteral("❌ 创建冲突场景失败: "), [this]() -> QCoro::Task<QString> {
        const Moment at = moment();
        QCoro::Task<std::optional<db::KnowledgeData>> choosing = firstRow(store_, RowChoice::synced);
        const std::optional<db::KnowledgeData> row = co_await std::move(choosing);
        if (!row) co_return notSynced;
        UpdateSummaryRequestBody body = serverEdit(*row->serviceId, at);
        body.content = QStringLiteral("【云端修改】") + row->content;
        body.md5Hash = QStringLiteral("cloud_conflict_md5_") + at.ms;
        // The server is edited first. If this call throws, the local row is left untouched and no
        // half-made local change remains.
        QCoro::Task<ModifyResponse> serverSide = net_->updateSummary(body);
        co_await std::move(serverSide);
        QCoro::Task<std::int64_t> localSide = store_.updateKnowledge(row->id, KnowledgeChanges{.content = QStringLiteral("【本地修改】") + row->content});
        co_await std::move(localSide);
        // The notification follows the store update, as in the plain local edit.
        manager_.notifyLocalKnowledgeChange(row->id, SyncOperation::update);
        co_return QStringLiteral("✅ 冲突场景创建成功！\n摘要ID: %1\n云端: 已修改\n本地: 已修改(未同步)\n\n建议操作: 点击\"执行完整同步\"查看冲突解决策略").arg(row->id);
    });
}

// Pairs a server edit with a local delete of the same entry. The content for the edit comes from
// the copy read at the start, so it does not depend on the row still being there.
QCoro::Task<> TestSyncLogic::testConflictLocalDeleteCloudUpdate() {
    return frame(QStringLiteral("正在测试本地删除vs云端修改冲突..."), QStringLiteral("❌ 创建冲突场景失败: "), [this]() -> QCoro::Task<QString> {
        const Moment at = moment();
        QCoro::Task<std::optional<db::KnowledgeData>> choosing = firstRow(store_, RowChoice::synced);
        const std::optional<db::KnowledgeData> row = co_await std::move(choosing);
        if (!row) co_return notSyncedShort;
        UpdateSummaryRequestBody body = serverEdit(*row->serviceId, at);
        body.content = QStringLiteral("【云端修改-冲突测试】") + row->content;
        body.md5Hash = QStringLiteral("cloud_vs_delete_") + at.ms;
        QCoro::Task<ModifyResponse> serverSide = net_->updateSummary(body);
        co_await std::move(serverSide);
        // The delete comes after the server edit, so an exception from the server leaves the local
        // row in place.
        QCoro::Task<std::int64_t> deleting = store_.deleteKnowledgeById(row->id);
        co_await std::move(deleting);
        co_return QStringLiteral("✅ 冲突场景创建成功！\n摘要ID: %1\n云端: 已修改\n本地: 已删除(未同步)\n\n建议操作: 点击\"执行完整同步\"查看冲突解决策略").arg(row->id);
    });
}

// Makes two local rows with the same identifier in their metadata, the first offered to a sync
// before the second exists. The next full sync then meets an identifier that an earlier row
// already carries.
QCoro::Task<> TestSyncLogic::testUniqueIdentifierConflictLocalAdd() {
    return frame(QStringLiteral("正在测试唯一标识冲突（本地新增）..."), QStringLiteral("❌ 创建唯一标识冲突场景失败: "), [this]() -> QCoro::Task<QString> {
        const Moment at = moment();
        const QString uuid = test_sync::newUuid();
        const QString metadata = identifierMetadata(uuid);
        QCoro::Task<db::KnowledgeData> addingFirst =
            store_.addKnowledge(QStringLiteral("第一条摘要 - ") + at.text, QString(), createdInApp,
                                NewKnowledge{.creationTime = at.now, .lastModifiedTime = at.now, .metadata = metadata});
        const db::KnowledgeData first = co_await std::move(addingFirst);
        QCoro::Task<bool> syncing = manager_.startFullSync();
        co_await std::move(syncing);
        // Starting a sync is not the same as finishing it, so the scenario gives it three seconds
        // before the second row appears. Without the pause both rows could be picked up by the
        // same sync.
        co_await pause(std::chrono::seconds(3));
        // One second later than the first row, so the two differ in time and a rule that compares
        // times can tell them apart.
        const TimePoint later = at.now + std::chrono::seconds(1);
        QCoro::Task<db::KnowledgeData> addingSecond =
            store_.addKnowledge(QStringLiteral("第二条摘要（相同唯一标识）- ") + at.text, QString(), createdInApp,
                                NewKnowledge{.creationTime = later, .lastModifiedTime = later, .metadata = metadata});
        const db::KnowledgeData second = co_await std::move(addingSecond);
        co_return QStringLiteral("✅ 唯一标识冲突场景创建成功！\n第一条ID: %1\n第二条ID: %2\n相同唯一标识: %3\n\n建议操作: 点击\"执行完整同步\"查看冲突合并策略")
            .arg(first.id)
            .arg(second.id)
            .arg(uuid);
    });
}

// Creates the same identifier independently on both sides: a local row first, then a server entry.
// No sync is started in between, as that would upload the local row and spoil the setup.
QCoro::Task<> TestSyncLogic::testUniqueIdentifierConflictCloudDownload() {
    return frame(QStringLiteral("正在测试唯一标识冲突（云端下载）..."), QStringLiteral("❌ 创建唯一标识冲突场景失败: "), [this]() -> QCoro::Task<QString> {
        const Moment at = moment();
        const QString uuid = test_sync::newUuid();
        const QString metadata = identifierMetadata(uuid);
        QCoro::Task<db::KnowledgeData> adding =
            store_.addKnowledge(QStringLiteral("本地摘要（未同步）- ") + at.text, QString(), createdInApp,
                                NewKnowledge{.creationTime = at.now, .lastModifiedTime = at.now, .metadata = metadata});
        const db::KnowledgeData local = co_await std::move(adding);
        // The identifier travels twice in this request, in its own field and inside the metadata;
        // the local row carries it in the metadata alone.
        QCoro::Task<AddResponse> serverSide = net_->addSummary(serverAdd(QStringLiteral("云端摘要（相同唯一标识）- ") + at.text, uuid,
                                                                         QStringLiteral("cloud_unique_conflict_") + at.ms, metadata, at));
        const AddResponse answer = co_await std::move(serverSide);
        // The local row has already been written at this point and stays in the store when the
        // server refuses.
        if (answer.success != true) co_return QStringLiteral("❌ 创建云端摘要失败: ") + errorMessage(answer.errorMsg);
        co_return QStringLiteral("✅ 唯一标识冲突场景创建成功！\n本地ID: %1\n云端ID: %2\n相同唯一标识: %3\n\n建议操作: 点击\"执行完整同步\"查看下载时的冲突合并策略")
            .arg(local.id)
            .arg(answer.id.value_or(0))
            .arg(uuid);
    });
}

// Gives the two sides changes that do not overlap: the server gets new content and no handwriting
// fields, the store gets a handwritten note and keeps its content. A merge by field could
// therefore keep both.
QCoro::Task<> TestSyncLogic::testHandwriteMerge() {
    return frame(QStringLiteral("正在测试手写文件融合逻辑..."), QStringLiteral("❌ 创建手写文件融合场景失败: "), [this]() -> QCoro::Task<QString> {
        const Moment at = moment();
        QCoro::Task<std::optional<db::KnowledgeData>> choosing = firstRow(store_, RowChoice::synced);
        const std::optional<db::KnowledgeData> row = co_await std::move(choosing);
        if (!row) co_return notSyncedShort;
        UpdateSummaryRequestBody body = serverEdit(*row->serviceId, at);
        body.content = QStringLiteral("【云端修改-无手写】") + row->content;
        body.md5Hash = QStringLiteral("no_handwrite_") + at.ms;
        QCoro::Task<ModifyResponse> serverSide = net_->updateSummary(body);
        co_await std::move(serverSide);
        // Sets the name, comment and hash of a note in the row; this scenario writes no note file.
        // The content is left out of the changes.
        QCoro::Task<std::int64_t> localSide = store_.updateKnowledge(
            row->id, KnowledgeChanges{.commentHandwriteName = QStringLiteral("local_handwrite_") + at.ms + QStringLiteral(".note"),
                                      .commentStr = QStringLiteral("本地手写批注内容"),
                                      .handwriteMD5 = QStringLiteral("local_handwrite_md5_") + at.ms});
        co_await std::move(localSide);
        co_return QStringLiteral("✅ 手写文件融合场景创建成功！\n摘要ID: %1\n云端: 已修改（无手写）\n本地: 有手写批注\n\n建议操作: 点击\"执行完整同步\"查看是否保留本地手写文件")
            .arg(row->id);
    });
}

// Needs a row that already has a handwriting name, because the inner name is the one part that
// should differ between the two sides.
QCoro::Task<> TestSyncLogic::testInnerNameDiff() {
    return frame(QStringLiteral("正在测试InnerName差异处理..."), QStringLiteral("❌ 创建InnerName差异场景失败: "), [this]() -> QCoro::Task<QString> {
        const Moment at = moment();
        QCoro::Task<std::optional<db::KnowledgeData>> choosing = firstRow(store_, RowChoice::withHandwriting);
        const std::optional<db::KnowledgeData> row = co_await std::move(choosing);
        if (!row) co_return QStringLiteral("❌ 未找到有手写文件的已同步摘要");
        const QString innerName = QStringLiteral("new_inner_name_") + at.ms;
        UpdateSummaryRequestBody body = serverEdit(*row->serviceId, at);
        // The outer name and both hashes are sent as the local row has them, so the new inner name
        // is the difference left to find. A marker hash, as used in the other scenarios, would
        // make the content look changed too.
        body.commentHandwriteName = row->commentHandwriteName;
        body.handwriteInnerName = innerName;
        body.handwriteMD5 = row->handwriteMD5;
        body.md5Hash = row->dataMD5;
        QCoro::Task<ModifyResponse> serverSide = net_->updateSummary(body);
        const ModifyResponse answer = co_await std::move(serverSide);
        if (answer.success != true) co_return QStringLiteral("❌ 修改云端InnerName失败: ") + errorMessage(answer.errorMsg);
        // The three strings go through one arg() call, which fills the places in a single pass; a
        // "%" sequence inside one name is then not replaced by the next.
        co_return QStringLiteral("✅ InnerName差异场景创建成功！\n摘要ID: %1\n外部名称: %2\n本地InnerName: %3\n云端新InnerName: %4\n\n建议操作: 点击\"执行完整同步\"查看InnerName差异处理")
            .arg(row->id)
            .arg(orNull(row->commentHandwriteName), orNull(row->handwriteInnerName), innerName);
    });
}

// Runs through the life of an entry in order: created with a handwriting name, offered to a sync,
// then deleted locally. The next full sync finds a deleted row that still names a note.
QCoro::Task<> TestSyncLogic::testDeleteWithHandwrite() {
    return frame(QStringLiteral("正在测试删除状态下的手写文件处理..."), QStringLiteral("❌ 创建删除状态场景失败: "), [this]() -> QCoro::Task<QString> {
        const Moment at = moment();
        QCoro::Task<db::KnowledgeData> adding = store_.addKnowledge(
            QStringLiteral("测试删除带手写的摘要 - ") + at.text, QString(), createdInApp,
            NewKnowledge{.commentHandwriteName = QStringLiteral("test_handwrite_") + at.ms + QStringLiteral(".note"),
                         .commentStr = QStringLiteral("测试手写批注"), .creationTime = at.now, .lastModifiedTime = at.now,
                         .metadata = QStringLiteral("{\"test\": \"delete_with_handwrite\"}")});
        const db::KnowledgeData added = co_await std::move(adding);
        QCoro::Task<bool> syncing = manager_.startFullSync();
        co_await std::move(syncing);
        // Gives the sync two seconds to upload the row. Deleted at once, the row could be gone
        // before the server had heard of it, and there would be no remote side to settle.
        co_await pause(std::chrono::seconds(2));
        // Uses the id returned by the add, so it is this scenario's own row that is deleted and
        // not the first one in the base.
        QCoro::Task<std::int64_t> deleting = store_.deleteKnowledgeById(added.id);
        co_await std::move(deleting);
        co_return QStringLiteral("✅ 删除状态场景创建成功！\n摘要ID: %1\n已创建并同步到云端\n本地已标记为删除\n包含手写文件\n\n建议操作: 点击\"执行完整同步\"查看删除状态下的手写文件是否正确处理")
            .arg(added.id);
    });
}

// Prepares a row that names a note for which no file is written here. The name comes with the add
// and the hash with a second write, so that the row looks as if it had a complete note.
QCoro::Task<> TestSyncLogic::testFileLostHandling() {
    return frame(QStringLiteral("正在测试文件丢失处理逻辑..."), QStringLiteral("❌ 创建文件丢失场景失败: "), [this]() -> QCoro::Task<QString> {
        const Moment at = moment();
        QCoro::Task<db::KnowledgeData> adding = store_.addKnowledge(
            QStringLiteral("测试文件丢失场景 - ") + at.text, QString(), createdInApp,
            NewKnowledge{.commentHandwriteName = QStringLiteral("non_exist_file_") + at.ms + QStringLiteral(".note"),
                         .commentStr = QStringLiteral("假装有手写批注"), .creationTime = at.now, .lastModifiedTime = at.now,
                         .metadata = QStringLiteral("{\"test\": \"file_lost\"}")});
        const db::KnowledgeData added = co_await std::move(adding);
        QCoro::Task<std::int64_t> marking = store_.updateKnowledge(added.id, KnowledgeChanges{.handwriteMD5 = QStringLiteral("fake_md5_") + at.ms});
        co_await std::move(marking);
        // The name shown is taken from the row returned by the add, before the hash was set; the
        // second write does not touch it.
        co_return QStringLiteral("✅ 文件丢失场景创建成功！\n摘要ID: %1\n声称的手写文件: %2\n（实际文件不存在）\n\n建议操作: 点击\"执行完整同步\"查看文件丢失时的处理策略\n移动端: 应清除手写信息后继续上传\n桌面端: 应报告错误")
            .arg(added.id)
            .arg(orNull(added.commentHandwriteName));
    });
}

// Combines the content conflict with the handwriting conflict: content, note name and note hash
// get different values on the two sides. The server's body also carries its own content hash, so
// content and note can each be seen as changed.
QCoro::Task<> TestSyncLogic::testDataAndHandwriteConflict() {
    return frame(QStringLiteral("正在测试数据与手写分别修改冲突..."), QStringLiteral("❌ 创建双重冲突场景失败: "), [this]() -> QCoro::Task<QString> {
        const Moment at = moment();
        QCoro::Task<std::optional<db::KnowledgeData>> choosing = firstRow(store_, RowChoice::synced);
        const std::optional<db::KnowledgeData> row = co_await std::move(choosing);
        if (!row) co_return notSyncedShort;
        UpdateSummaryRequestBody body = serverEdit(*row->serviceId, at);
        body.content = QStringLiteral("【云端修改内容】") + row->content;
        body.commentHandwriteName = QStringLiteral("cloud_handwrite_") + at.ms + QStringLiteral(".note");
        body.handwriteMD5 = QStringLiteral("cloud_handwrite_md5_") + at.ms;
        body.md5Hash = QStringLiteral("cloud_data_md5_") + at.ms;
        QCoro::Task<ModifyResponse> serverSide = net_->updateSummary(body);
        co_await std::move(serverSide);
        // The local note name uses the same moment as the server's but another prefix, so the two
        // names differ. As with the other conflicts, the local write waits for the server call and
        // is not made if that throws.
        QCoro::Task<std::int64_t> localSide = store_.updateKnowledge(
            row->id, KnowledgeChanges{.commentHandwriteName = QStringLiteral("local_handwrite_") + at.ms + QStringLiteral(".note"),
                                      .content = QStringLiteral("【本地修改内容】") + row->content,
                                      .handwriteMD5 = QStringLiteral("local_handwrite_md5_") + at.ms});
        co_await std::move(localSide);
        co_return QStringLiteral("✅ 数据与手写双重冲突场景创建成功！\n摘要ID: %1\n云端: 内容和手写都已修改\n本地: 内容和手写都已修改\n\n建议操作: 点击\"执行完整同步\"查看数据和手写文件的冲突解决策略")
            .arg(row->id);
    });
}

}  // namespace iw::knowledge_base
