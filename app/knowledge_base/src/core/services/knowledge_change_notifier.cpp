/*
 * Provides a change notifier that does nothing, for use where local changes need no reporting.
 */
#include "knowledge_base/core/services/knowledge_change_notifier.h"

namespace iw::knowledge_base {
namespace {

class SilentNotifier final : public KnowledgeChangeNotifier {
public:
    void notifyLocalKnowledgeChange(std::int64_t, SyncOperation) override {}
    void notifyLocalKnowledgeChange(const std::vector<std::int64_t>&, SyncOperation) override {}
    void notifyLocalBaseChange(std::int64_t, SyncOperation) override {}
};

}  // namespace

// Callers share one instance, made on the first call; it has no state that could mix between them.
std::shared_ptr<KnowledgeChangeNotifier> silentKnowledgeChangeNotifier() {
    static const auto notifier = std::make_shared<SilentNotifier>();
    return notifier;
}

}  // namespace iw::knowledge_base
