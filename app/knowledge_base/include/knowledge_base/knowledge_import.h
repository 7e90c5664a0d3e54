#pragma once
// Imports knowledge bases and entries into the current user's knowledge store (the registered
// app database), in one transaction: a base whose unique attribute is stored already, or an
// entry whose metadata's unique identifier is, is overwritten; the others are inserted with
// new row ids.

#include "lib_base/database/tables/knowledge.h"
#include "lib_base/database/tables/knowledge_base.h"

#include <qcoro/qcorotask.h>

#include <vector>

namespace iw::knowledge_base {

struct KnowledgeImportExportUtils {
    static QCoro::Task<> importKnowledgesFromDatabase(std::vector<db::KnowledgeBaseData> bases,
                                                      std::vector<db::KnowledgeData> entries);
};

}  // namespace iw::knowledge_base
