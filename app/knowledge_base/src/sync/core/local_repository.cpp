/*
 * Stores a server summary by its service id: inserts it when no row has that id, otherwise updates
 * the row under the optional guard.
 */
#include "knowledge_base/sync/core/local_repository.h"

namespace iw::knowledge_base {
namespace {

QCoro::Task<std::int64_t> createOrUpdate(SyncDao dao, SummaryEntity entry, std::optional<RowGuard> guard) {
    if (!entry.id) throw MissingRecordValueError(QStringLiteral("SummaryEntity has no id"));
    QCoro::Task<std::optional<db::KnowledgeData>> reading = dao.getKnowledgeByServiceId(*entry.id);
    const std::optional<db::KnowledgeData> stored = co_await std::move(reading);
    if (!stored) {
        QCoro::Task<std::int64_t> creating = dao.createSummary(std::move(entry));
        co_return co_await std::move(creating);
    }
    // A locked row stays untouched and reports 0, the same count as an update whose guard no
    // longer matches. The guard plays no part in an insert.
    if (stored->syncLock) co_return 0;
    QCoro::Task<std::int64_t> updating = dao.updateSummaryByServiceId(std::move(entry), std::move(guard));
    co_return co_await std::move(updating);
}

}  // namespace

QCoro::Task<std::int64_t> LocalRepository::createOrUpdateSummary(SummaryEntity entry, std::optional<RowGuard> guard) const {
    return createOrUpdate(dao_, std::move(entry), std::move(guard));
}

}  // namespace iw::knowledge_base
