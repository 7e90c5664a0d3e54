/*
 * Carries out one JSON change against the store and reports whether it took effect. applyChange
 * reads op, base and key once; addBase goes straight to the store, and the other ops first need a
 * base that is either empty or found by liveBase. Base ops then work on the id of the base found.
 * Entry ops find their entry through the unique identifier that add put into its metadata, so an
 * add has to come before an edit, move or delete of the same key.
 */
#include "runner_changes.h"

namespace iw::knowledge_base::runner {
namespace {

using nlohmann::json;

// An empty base counts as found without asking the store, so {"op": "edit", "key": "k"} passes
// although it names no base.
QCoro::Task<bool> liveBase(DatabaseRepo& repo, QString base) {
    if (base.isEmpty()) co_return true;
    QCoro::Task<std::optional<db::KnowledgeBaseData>> finding = repo.getByUniqueAttribute(base);
    co_return (co_await std::move(finding)).has_value();
}

}  // namespace

// The default covers only a missing key; a value that is present but not a string makes
// json::value throw.
QString changeText(const json& change, const char* key) { return QString::fromStdString(change.value(key, std::string())); }

// Each store call is made in its own statement (GCC 12 destroys a temporary inside a co_await
// expression twice).
QCoro::Task<bool> applyChange(DatabaseRepo& repo, KnowledgeChangeNotifier& notifier, json change) {
    // The coroutine holds its own copy of change across its suspensions, while repo and notifier
    // are references that must outlive the task.
    const std::string op = change.value("op", std::string());
    const QString base = changeText(change, "base");
    const QString key = changeText(change, "key");
    if (op == "addBase") {
        QCoro::Task<db::KnowledgeBaseData> adding =
            repo.importKnowledgeBase(changeText(change, "name"), std::nullopt, std::nullopt, std::nullopt, base);
        co_await std::move(adding);
        co_return true;
    }
    QCoro::Task<bool> baseFound = liveBase(repo, base);
    if (!co_await std::move(baseFound)) co_return false;
    if (op == "renameBase" || op == "deleteBase") {
        QCoro::Task<std::optional<db::KnowledgeBaseData>> finding = repo.getByUniqueAttribute(base);
        const std::optional<db::KnowledgeBaseData> found = co_await std::move(finding);
        // liveBase passes an empty base without a lookup, so having come this far does not prove
        // there is a row whose id can be read.
        if (!found) co_return false;
        if (op == "renameBase") {
            QCoro::Task<db::KnowledgeBaseData> renaming = repo.insertOrUpdateKnowledgeBase(changeText(change, "name"), found->id);
            co_await std::move(renaming);
        } else {
            QCoro::Task<std::int64_t> deleting = repo.deleteKnowledgeBaseWithItems(found->id);
            co_await std::move(deleting);
        }
        co_return true;
    }
    if (op == "add") {
        NewKnowledge optional{.commentStr = changeText(change, "comment"),
                              .metadata = QString::fromStdString(json{{"unique_identifier", key.toStdString()}}.dump())};
        QCoro::Task<db::KnowledgeData> adding = repo.addKnowledge(changeText(change, "content"), base, 4, std::move(optional));
        co_await std::move(adding);
        co_return true;
    }
    // Unknown ops stop here, which is why the last return of the lambda below can only mean
    // delete.
    if (op != "edit" && op != "move" && op != "delete") co_return false;
    QCoro::Task<std::optional<db::KnowledgeData>> finding = repo.getKnowledgeByUniqueId(key);
    const std::optional<db::KnowledgeData> entry = co_await std::move(finding);
    if (!entry) co_return false;
    QCoro::Task<std::int64_t> writing = [&] {
        if (op == "edit") {
            KnowledgeChanges changes;
            // contains keeps an absent field apart from an empty one: without "content" the member
            // is left unset, with "content": "" it is set to an empty text.
            if (change.contains("content")) changes.content = changeText(change, "content");
            if (change.contains("comment")) changes.commentStr = changeText(change, "comment");
            return repo.updateKnowledge(entry->id, changes);
        }
        if (op == "move") return repo.moveKnowledge(entry->id, base);
        return repo.deleteKnowledgeById(entry->id);
    }();
    const std::int64_t written = co_await std::move(writing);
    if (op == "edit") notifier.notifyLocalKnowledgeChange(entry->id, SyncOperation::update);
    co_return written > 0;
}

}  // namespace iw::knowledge_base::runner
