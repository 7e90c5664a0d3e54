#pragma once
// A knowledge base with the number of its live entries.

#include "lib_base/database/tables/knowledge_base.h"

#include <cstdint>

namespace iw::knowledge_base {

struct KnowledgeBaseWithCount {
    db::KnowledgeBaseData knowledgeBase;
    std::int64_t count = 0;
    bool operator==(const KnowledgeBaseWithCount&) const = default;
};

}  // namespace iw::knowledge_base
