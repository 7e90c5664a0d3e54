#pragma once
// One change of the knowledge runner's changes file, made through the store as the pages make it:
// {"op": "add" | "edit" | "move" | "delete" | "addBase" | "renameBase" | "deleteBase", and "key",
// "base", "name", "content", "comment" as the op needs}. The reliability check counts a change
// as a write of its entry or base only when it was made.

#include "knowledge_base/core/services/knowledge_change_notifier.h"
#include "knowledge_base/data/repositories/database_repo.h"

#include <nlohmann/json.hpp>
#include <qcoro/qcorotask.h>

#include <QString>

namespace iw::knowledge_base::runner {

// A text field of the change, empty when absent.
QString changeText(const nlohmann::json& change, const char* key);

// Whether the change was made: false when its entry or base is not (or no longer) live here, or
// when the store wrote nothing for it (a move into the base the entry is already in). An edit's
// notice goes to the notifier, as the detail page sends its own.
QCoro::Task<bool> applyChange(DatabaseRepo& repo, KnowledgeChangeNotifier& notifier, nlohmann::json change);

}  // namespace iw::knowledge_base::runner
