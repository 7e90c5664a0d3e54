#pragma once
// One entry of the store's list queries.

#include "lib_base/database/tables/knowledge.h"

namespace iw::knowledge_base {

struct KnowledgeWithTags {
    db::KnowledgeData knowledge;
    bool operator==(const KnowledgeWithTags&) const = default;
};

}  // namespace iw::knowledge_base
