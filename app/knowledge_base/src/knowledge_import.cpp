/*
 * Merges knowledge bases and entries into the database within one transaction. Each row is first
 * tried as an update on its unique key; rows that match nothing are collected and inserted
 * afterwards, bases before entries. The incoming row ids are never used for matching.
 */
#include "knowledge_base/knowledge_import.h"

#include "lib_base/database/app_database.h"
#include "lib_base/database/table_writes.h"
#include "lib_base/dependency_registry.h"

#include <memory>

namespace iw::knowledge_base {
namespace {

using db::KnowledgeBaseTable;
using db::KnowledgeTable;

// Parsing runs with exceptions off, so broken JSON gives a discarded value that fails the object
// test. It then ends as nullopt, like absent metadata or an identifier that is not a string.
std::optional<QString> uniqueIdentifierOf(const db::KnowledgeData& entry) {
    if (!entry.metadata) return std::nullopt;
    const auto json = nlohmann::json::parse(entry.metadata->toStdString(), nullptr, false);
    if (!json.is_object()) return std::nullopt;
    const auto found = json.find("unique_identifier");
    if (found == json.end() || !found->is_string()) return std::nullopt;
    return QString::fromStdString(found->get<std::string>());
}

struct Rows {
    std::vector<db::KnowledgeBaseData> bases;
    std::vector<db::KnowledgeData> entries;
};

// Both parameters are taken by value so that the coroutine frame owns them across its suspensions;
// a reference to the caller's executor could dangle.
QCoro::Task<> importInto(std::shared_ptr<const Rows> rows, db::SqlExecutor inner) {
    std::vector<db::KnowledgeBaseCompanion> newBases;
    for (const db::KnowledgeBaseData& base : rows->bases) {
        db::KnowledgeBaseCompanion change = base.toCompanion();
        // Left absent so that neither the update nor the insert writes the incoming id over the
        // local numbering.
        change.id = db::Value<std::int64_t>::absent();
        QCoro::Task<std::int64_t> updating = db::updateRows<KnowledgeBaseTable>(
            inner, change, QStringLiteral("\"unique_attribute\" = ?1"), db::SqlParams{base.uniqueAttribute});
        // Zero updated rows means that no stored base has this attribute.
        if (co_await std::move(updating) == 0) newBases.push_back(change);
    }
    std::vector<db::KnowledgeCompanion> newEntries;
    for (const db::KnowledgeData& entry : rows->entries) {
        db::KnowledgeCompanion change = entry.toCompanion();
        change.id = db::Value<std::int64_t>::absent();
        const std::optional<QString> identifier = uniqueIdentifierOf(entry);
        // An entry without an identifier cannot be matched and goes straight to the insert list.
        if (identifier) {
            QCoro::Task<std::int64_t> updating =
                db::updateRows<KnowledgeTable>(inner, change, KnowledgeTable::uniqueIdentifierCondition(1),
                                               db::SqlParams{KnowledgeTable::uniqueIdentifierNeedle(*identifier)});
            if (co_await std::move(updating) > 0) continue;
        }
        newEntries.push_back(change);
    }
    if (!newBases.empty()) {
        QCoro::Task<std::int64_t> inserting = db::insertRows<KnowledgeBaseTable>(inner, std::move(newBases));
        co_await std::move(inserting);
    }
    if (!newEntries.empty()) {
        QCoro::Task<std::int64_t> inserting = db::insertRows<KnowledgeTable>(inner, std::move(newEntries));
        co_await std::move(inserting);
    }
}

}  // namespace

QCoro::Task<> KnowledgeImportExportUtils::importKnowledgesFromDatabase(std::vector<db::KnowledgeBaseData> bases,
                                                                     std::vector<db::KnowledgeData> entries) {
    const auto database = DependencyRegistry::instance().find<db::AppDatabase>();
    const auto rows = std::make_shared<const Rows>(Rows{std::move(bases), std::move(entries)});
    QCoro::Task<> imported = database->executor().transaction(
        [rows](const db::SqlExecutor& inner) { return importInto(rows, inner); });
    co_await std::move(imported);
}

}  // namespace iw::knowledge_base
