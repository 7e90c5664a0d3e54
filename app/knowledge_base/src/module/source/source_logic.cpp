/*
 * Keeps the entry count per source type and the file paths per type up to date through two
 * repository watches, and publishes them as observable values.
 */
#include "knowledge_base/module/source/source_logic.h"

#include "knowledge_base/data/repositories/database_repo.h"

#include <algorithm>

namespace iw::knowledge_base {

SourceLogic::SourceLogic(DatabaseRepo& repo) : repo_(repo) {}

void SourceLogic::onClose() {
    countSubscription_.reset();
    pathSubscription_.reset();
}

void SourceLogic::refreshData() {
    // _loadData skips a subscription that still exists, so both must be dropped first for the
    // watches to start again.
    onClose();
    _loadData();
}

void SourceLogic::_loadData() {
    takeCounts({});
    if (!countSubscription_) {
        countSubscription_ = repo_.getSourceTypeCount().watch([this](const SourceTypeCounts& counts) { takeCounts(counts); });
    }
    if (!pathSubscription_) {
        pathSubscription_ = repo_.getSourcePath().watch([this](const SourcePaths& paths) { sourcePaths.setValue(paths); });
    }
}

// Types missing from the new counts stay in the list at 0, and known types keep their position. A
// list of (1, 3), (2, 5) that receives (2, 7), (3, 1) becomes (1, 0), (2, 7), (3, 1).
void SourceLogic::takeCounts(const SourceTypeCounts& counts) {
    SourceTypeCountList next = sourceTypeCounts.value();
    for (auto& [type, count] : next) count = 0;
    for (const auto& [type, count] : counts) {
        const auto found = std::ranges::find(next, type, &std::pair<std::int64_t, std::int64_t>::first);
        if (found == next.end()) {
            next.emplace_back(type, count);
        } else {
            found->second = count;
        }
    }
    sourceTypeCounts.setValue(std::move(next));
}

}  // namespace iw::knowledge_base
