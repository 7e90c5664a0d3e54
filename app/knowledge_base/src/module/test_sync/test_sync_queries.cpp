// The query and batch buttons of the sync test page: what the store and the server hold, test
// rows made in a batch, and the clearing of test data.

#include "knowledge_base/module/test_sync/test_sync_logic.h"

#include "knowledge_base/core/constants/constants.h"
#include "knowledge_base/sync/core/knowledge_extension.h"

#include "test_sync_values.h"

#include <QDateTime>

namespace iw::knowledge_base {
namespace {

using test_sync::cut;
using test_sync::orNull;

// These limits apply to the printed rows; the totals above them cover the full lists.
constexpr int shownRows = 10;
constexpr int shownHashes = 20;

QString stateWord(db::KnowledgeRecordState state) {
    switch (state) {
    case db::KnowledgeRecordState::normal: return QStringLiteral("正常");
    case db::KnowledgeRecordState::deleted: return QStringLiteral("已删除");
    case db::KnowledgeRecordState::added: return QStringLiteral("新增");
    case db::KnowledgeRecordState::modified: return QStringLiteral("已修改");
    }
    return {};
}

// Every status other than synced reads as not synced.
QString syncWord(db::KnowledgeSyncStatus status) {
    return status == db::KnowledgeSyncStatus::synced ? QStringLiteral("已同步") : QStringLiteral("未同步");
}

// "\n... 还有 n 条数据未显示" when more rows were read than shown.
QString notShown(qsizetype total, int shown, bool lineBefore) {
    // With 12 rows and a limit of 10 the note speaks of 2 more; with exactly 10 rows it is empty.
    if (total <= shown) return {};
    return (lineBefore ? QStringLiteral("\n") : QString()) + QStringLiteral("... 还有 %1 条数据未显示\n").arg(total - shown);
}

// A blank attribute selects the default base, so entries filed under other bases are not part of
// what this returns.
QCoro::Task<std::vector<db::KnowledgeData>> defaultBaseRows(const DatabaseRepo& store) {
    QCoro::Task<std::vector<db::KnowledgeData>> reading = store.getKnowledgeListByBaseUniqueAttribute(QString());
    co_return co_await std::move(reading);
}

// The bulk delete takes ids. No rows give an empty list, which the callers check for before they
// delete.
std::vector<std::int64_t> idsOf(const std::vector<db::KnowledgeData>& rows) {
    std::vector<std::int64_t> ids;
    for (const db::KnowledgeData& row : rows) ids.push_back(row.id);
    return ids;
}

}  // namespace

// Reports on the default base alone: the totals do not cover entries in other bases.
QCoro::Task<> TestSyncLogic::testQueryLocalSummaries() {
    return frame(QStringLiteral("正在查询本地摘要..."), QStringLiteral("❌ 查询本地摘要失败: "), [this]() -> QCoro::Task<QString> {
        QCoro::Task<std::vector<db::KnowledgeData>> reading = defaultBaseRows(store_);
        const std::vector<db::KnowledgeData> rows = co_await std::move(reading);
        // The pending number is the remainder: 12 rows with 5 synced leave 7. The size is cast to
        // a signed type below because count_if() returns one, which keeps the subtraction signed.
        const auto synced = std::ranges::count_if(rows, [](const db::KnowledgeData& row) { return row.syncState == db::KnowledgeSyncStatus::synced; });
        QString text = QStringLiteral("📊 本地摘要统计:\n总数: %1\n已同步: %2\n待同步: %3\n\n📝 摘要详情:\n")
                           .arg(rows.size())
                           .arg(synced)
                           .arg(qsizetype(rows.size()) - synced);
        for (std::size_t i = 0; i < rows.size() && i < shownRows; ++i) {
            const db::KnowledgeData& row = rows[i];
            text += QStringLiteral("\n---\n");
            // A row without a server id has not been given one by the server yet, so a word is
            // shown in place of the number.
            text += QStringLiteral("ID: %1 | 服务端ID: %2\n").arg(row.id).arg(row.serviceId ? QString::number(*row.serviceId) : QStringLiteral("无"));
            text += QStringLiteral("状态: ") + stateWord(row.state) + QStringLiteral(" | 同步: ") + syncWord(row.syncState) + QLatin1Char('\n');
            // The content is joined with + and not through arg(), so a "%1" inside the user's text
            // stays as it is.
            text += QStringLiteral("内容: ") + cut(row.content) + QLatin1Char('\n');
            text += QStringLiteral("MD5: ") + row.dataMD5 + QLatin1Char('\n');
            text += QStringLiteral("修改时间: ") + db::fieldText(row.lastModifiedTime) + QLatin1Char('\n');
        }
        text += notShown(qsizetype(rows.size()), shownRows, true);
        co_return text;
    });
}

QCoro::Task<> TestSyncLogic::testQueryCloudSummaries() {
    return frame(QStringLiteral("正在查询云端摘要..."), QStringLiteral("❌ 查询云端摘要失败: "), [this]() -> QCoro::Task<QString> {
        QCoro::Task<QueryAllSummariesResponse> querying = net_->queryAllSummaries();
        const QueryAllSummariesResponse answer = co_await std::move(querying);
        // Both conditions are needed before the list is dereferenced. A list that is present but
        // empty passes and is reported with a total of 0.
        if (answer.success != true || !answer.summaryDOList) co_return QStringLiteral("❌ 查询云端摘要失败: ") + orNull(answer.errorMsg);
        const std::vector<SummaryEntity>& list = *answer.summaryDOList;
        QString text = QStringLiteral("☁️ 云端摘要统计:\n总数: %1\n\n📝 摘要详情:\n").arg(list.size());
        for (std::size_t i = 0; i < list.size() && i < shownRows; ++i) {
            const SummaryEntity& entry = list[i];
            text += QStringLiteral("\n---\n");
            text += QStringLiteral("ID: ") + (entry.id ? QString::number(*entry.id) : QStringLiteral("null")) + QLatin1Char('\n');
            text += QStringLiteral("唯一标识: ") + orNull(SummaryEntityMetaExtension::identifier(entry)) + QLatin1Char('\n');
            text += QStringLiteral("内容: ") + cut(entry.content.value_or(QString())) + QLatin1Char('\n');
            text += QStringLiteral("MD5: ") + orNull(entry.md5Hash) + QLatin1Char('\n');
            // The server's time is in milliseconds since the epoch and may be missing, in which
            // case the text says so.
            text += QStringLiteral("创建时间: ") +
                    (entry.creationTime ? db::fieldText(QDateTime::fromMSecsSinceEpoch(*entry.creationTime)) : QStringLiteral("未知")) + QLatin1Char('\n');
        }
        text += notShown(qsizetype(list.size()), shownRows, true);
        co_return text;
    });
}

// Follows the same steps as the cloud query but prints one line per entry, which is why more
// entries fit and the closing note needs no blank line before it.
QCoro::Task<> TestSyncLogic::testQuerySummaryHash() {
    return frame(QStringLiteral("正在查询摘要MD5哈希..."), QStringLiteral("❌ 查询MD5哈希失败: "), [this]() -> QCoro::Task<QString> {
        QCoro::Task<QuerySummaryHashResponse> querying = net_->querySummaryHash();
        const QuerySummaryHashResponse answer = co_await std::move(querying);
        if (answer.success != true || !answer.summaryInfoVOList) co_return QStringLiteral("❌ 查询MD5哈希失败: ") + orNull(answer.errorMsg);
        const auto& list = *answer.summaryInfoVOList;
        QString text = QStringLiteral("🔐 云端摘要MD5哈希列表:\n总数: %1\n").arg(list.size());
        for (std::size_t i = 0; i < list.size() && i < shownHashes; ++i)
            text += QStringLiteral("ID: ") + (list[i].id ? QString::number(*list[i].id) : QStringLiteral("null")) + QStringLiteral(" | MD5: ") +
                    orNull(list[i].md5Hash) + QLatin1Char('\n');
        text += notShown(qsizetype(list.size()), shownHashes, false);
        co_return text;
    });
}

QCoro::Task<> TestSyncLogic::testBatchCreateSummaries() {
    return frame(QStringLiteral("正在批量创建测试摘要..."), QStringLiteral("❌ 批量创建失败: "), [this]() -> QCoro::Task<QString> {
        constexpr int count = 5;
        // Taken once before the loop, so the five rows carry the same time and the same text after
        // the number; the number alone tells them apart.
        const test_sync::Moment at = test_sync::moment();
        for (int i = 1; i <= count; ++i) {
            // The 4 is the value the scenario buttons call createdInApp. Each add is awaited
            // before the next, so the rows are created in numbered order, and an exception ends
            // the batch with frame() showing the error in place of the count.
            QCoro::Task<db::KnowledgeData> adding = store_.addKnowledge(QStringLiteral("批量测试摘要 #%1 - ").arg(i) + at.text, QString(), 4,
                                                                        NewKnowledge{.creationTime = at.now, .lastModifiedTime = at.now});
            co_await std::move(adding);
        }
        co_return QStringLiteral("✅ 批量创建成功！\n创建数量: %1\n\n建议操作: 点击\"执行完整同步\"同步到云端").arg(count);
    });
}

QCoro::Task<> TestSyncLogic::testClearUnsyncedData() {
    return frame(QStringLiteral("正在清理未同步数据..."), QStringLiteral("❌ 清理失败: "), [this]() -> QCoro::Task<QString> {
        QCoro::Task<std::vector<db::KnowledgeData>> reading = defaultBaseRows(store_);
        const std::vector<db::KnowledgeData> rows = co_await std::move(reading);
        int deleted = 0;
        for (const db::KnowledgeData& row : rows) {
            // A row is kept when it is neither unsynced nor in the added state. A synced, normal
            // row stays; a synced row still marked as added goes, and so does an unsynced,
            // modified one, even if the server already knows it.
            if (row.syncState != db::KnowledgeSyncStatus::unsynced && row.state != db::KnowledgeRecordState::added) continue;
            QCoro::Task<std::int64_t> deleting = store_.deleteKnowledgeById(row.id);
            co_await std::move(deleting);
            // Counts the delete calls that completed. The loop walks over a list read beforehand,
            // so deleting does not disturb it.
            ++deleted;
        }
        co_return QStringLiteral("✅ 清理完成！\n删除数量: %1").arg(deleted);
    });
}

// Empties the bases one after another and leaves the bases themselves in place. If one delete
// throws, the bases handled before it have already been emptied and the total is not shown.
QCoro::Task<> TestSyncLogic::testDeleteAllSummaries() {
    return frame(QStringLiteral("正在删除所有摘要..."), QStringLiteral("❌ 删除失败: "), [this]() -> QCoro::Task<QString> {
        QCoro::Task<std::vector<db::KnowledgeBaseData>> readingBases = store_.getAllKnowledgeBase();
        const std::vector<db::KnowledgeBaseData> bases = co_await std::move(readingBases);
        // This is a list holding one blank attribute, not an empty list: it puts the default base
        // first.
        std::vector<QString> attributes{QString()};
        // The default base is already in the list through its blank attribute. Leaving it out here
        // keeps its entries from being read, deleted and counted a second time.
        for (const db::KnowledgeBaseData& base : bases)
            if (base.id != 0 && base.id != constants::defaultKnowledgeBase().id) attributes.push_back(base.uniqueAttribute);
        qsizetype deleted = 0;
        for (const QString& attribute : attributes) {
            QCoro::Task<std::vector<db::KnowledgeData>> reading = store_.getKnowledgeListByBaseUniqueAttribute(attribute);
            const std::vector<std::int64_t> ids = idsOf(co_await std::move(reading));
            // A base without entries needs no delete call.
            if (ids.empty()) continue;
            QCoro::Task<std::int64_t> deleting = store_.deleteKnowledgeByIds(ids);
            co_await std::move(deleting);
            deleted += qsizetype(ids.size());
        }
        co_return QStringLiteral("✅ 删除完成！\n删除摘要数量: %1\n\n注意: 已删除所有摘要，但保留了所有分组").arg(deleted);
    });
}

// Besides the other bases with their entries, the default base's entries go too, as the closing
// note says; the summaries counted are those of the default base and those deleted with the bases.
QCoro::Task<> TestSyncLogic::testDeleteAllSummariesAndGroups() {
    return frame(QStringLiteral("正在删除所有摘要和分组..."), QStringLiteral("❌ 删除失败: "), [this]() -> QCoro::Task<QString> {
        QCoro::Task<std::vector<db::KnowledgeBaseData>> readingBases = store_.getAllKnowledgeBase();
        const std::vector<db::KnowledgeBaseData> bases = co_await std::move(readingBases);
        qsizetype summaries = 0;
        int groups = 0;
        // Each base is read before it is deleted, since its entries could not be counted
        // afterwards. The default base and id 0 are passed over, so they add to neither the
        // deletions nor the group count.
        for (const db::KnowledgeBaseData& base : bases) {
            if (base.id == 0 || base.id == constants::defaultKnowledgeBase().id) continue;
            QCoro::Task<std::vector<db::KnowledgeData>> reading = store_.getKnowledgeListByBaseUniqueAttribute(base.uniqueAttribute);
            const std::vector<db::KnowledgeData> entries = co_await std::move(reading);
            // Rows already marked as deleted are left out of this tally. A base with 4 rows, 1 of
            // them marked, adds 3.
            summaries += std::ranges::count_if(entries, [](const db::KnowledgeData& row) { return row.state != db::KnowledgeRecordState::deleted; });
            QCoro::Task<std::int64_t> deleting = store_.deleteKnowledgeBaseWithItems(base.id);
            co_await std::move(deleting);
            ++groups;
        }
        // The default base comes last and loses its entries through the bulk delete, because the
        // base itself has to remain.
        QCoro::Task<std::vector<db::KnowledgeData>> readingDefault = defaultBaseRows(store_);
        const std::vector<std::int64_t> ids = idsOf(co_await std::move(readingDefault));
        if (!ids.empty()) {
            QCoro::Task<std::int64_t> deleting = store_.deleteKnowledgeByIds(ids);
            co_await std::move(deleting);
            summaries += qsizetype(ids.size());
        }
        co_return QStringLiteral("✅ 删除完成！\n删除摘要数量: %1\n删除分组数量: %2\n\n注意: 已保留默认分组，但清空了其下的所有摘要").arg(summaries).arg(groups);
    });
}

}  // namespace iw::knowledge_base
