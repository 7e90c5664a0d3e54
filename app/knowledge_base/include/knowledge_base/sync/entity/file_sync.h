#pragma once
// The file step of one knowledge entry: reconciles its handwriting file with the server's before
// the entry's compare decides (an upload when the server has no record yet, a download when the
// server's handwriting changed or the local file is missing).

#include "knowledge_base/generated/json/summary_records.h"

#include "lib_base/database/tables/knowledge.h"

#include <qcoro/qcorotask.h>

#include <optional>

namespace iw::knowledge_base {

class FileSync {
public:
    virtual ~FileSync() = default;
    // The upload's result when no server record is given, else false. needDelete: the entry is
    // deleted here and nothing changed on the server, so its file is not fetched again.
    virtual QCoro::Task<bool> handleFileSync(db::KnowledgeData local, std::optional<SummaryEntity> server, bool needDelete = false) = 0;
};

}  // namespace iw::knowledge_base
