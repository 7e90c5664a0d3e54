/*
 * Adapts the repository and the utils functions to two callback interfaces, one for documents and
 * one for opening the detail view. The factories at the end return shared pointers to the
 * interfaces, so callers never name the concrete classes.
 */
#include "knowledge_base/knowledge_callbacks.h"

#include "knowledge_base/core/utils/utils.h"

namespace iw::knowledge_base {
namespace {

class StoreDocuments final : public KnowledgeDocuments {
public:
    QCoro::Task<std::optional<db::KnowledgeData>> createKnowledgeFromDocument(QString content, QString sourcePath,
                                                                               QString metadata) override {
        // Not a coroutine itself: the task from utils is handed back unawaited, and the arguments
        // move straight into it.
        return utils::createKnowledgeFromDocument(std::move(content), std::move(sourcePath), std::move(metadata));
    }
    QCoro::Task<bool> deleteKnowledgeFromDocument(std::int64_t id) override { return utils::deleteKnowledgeFromDocument(id); }
    // The source's live entries in ascending page order, read once.
    QCoro::Task<std::vector<db::KnowledgeData>> getKnowledgeByBook(QString sourcePath) override {
        QCoro::Task<KnowledgeList> reading = DatabaseRepo::instance().getKnowledgeByBook(std::move(sourcePath)).get();
        const KnowledgeList found = co_await std::move(reading);
        std::vector<db::KnowledgeData> entries;
        // Drops the tags of each entry and keeps the order in which they were read; a source
        // without entries gives an empty vector.
        for (const KnowledgeWithTags& entry : found) entries.push_back(entry.knowledge);
        co_return entries;
    }
};

class PanelDetail final : public KnowledgeDetail {
public:
    QCoro::Task<QVariant> openKnowledgeDetail(QWidget* context, KnowledgeDetailKey key) override {
        return utils::openKnowledgeDetail(context, key.initId, key.uniqueId);
    }
};

}  // namespace

std::shared_ptr<KnowledgeDocuments> storeKnowledgeDocuments() { return std::make_shared<StoreDocuments>(); }
std::shared_ptr<KnowledgeDetail> panelKnowledgeDetail() { return std::make_shared<PanelDetail>(); }

}  // namespace iw::knowledge_base
