/*
 * Builds the entry and base processors over one pair of repositories, which the file step shares.
 */
#include "knowledge_base/sync/entity/knowledge_executors.h"

namespace iw::knowledge_base {

std::shared_ptr<SingleKnowledgeProcessor> makeEntryProcessor(const std::shared_ptr<LocalRepository>& local,
                                                             const std::shared_ptr<NetRepository>& net) {
    return std::make_shared<SingleKnowledgeProcessor>(local, net, std::make_shared<FileSync>(local, net));
}

std::shared_ptr<SingleKnowledgeBaseProcessor> makeBaseProcessor(const std::shared_ptr<LocalRepository>& local,
                                                                const std::shared_ptr<NetRepository>& net) {
    // The base processor gets a factory rather than a finished entry processor. The captured
    // shared pointers keep both repositories alive as long as the factory exists, and each call
    // builds a new processor.
    return std::make_shared<SingleKnowledgeBaseProcessor>(local, net, [local, net] { return makeEntryProcessor(local, net); });
}

}  // namespace iw::knowledge_base
