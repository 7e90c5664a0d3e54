#pragma once
// Where the knowledge store's changes go: the knowledge sync learns which row changed and how.
// The store holds this interface only, so its notices reach a sync only once one is put behind it.

#include <cstdint>
#include <memory>
#include <vector>

namespace iw::knowledge_base {

enum class SyncOperation { create, update, delete_ };

class KnowledgeChangeNotifier {
public:
    virtual ~KnowledgeChangeNotifier() = default;
    virtual void notifyLocalKnowledgeChange(std::int64_t id, SyncOperation operation) = 0;
    // A list is a delete of each id in list order, whatever the operation.
    virtual void notifyLocalKnowledgeChange(const std::vector<std::int64_t>& ids, SyncOperation operation) = 0;
    virtual void notifyLocalBaseChange(std::int64_t baseId, SyncOperation operation) = 0;
};

// A notifier that tells nobody: the default of a store made without a sync behind it.
std::shared_ptr<KnowledgeChangeNotifier> silentKnowledgeChangeNotifier();

}  // namespace iw::knowledge_base
