#pragma once
// The rule and the store of knowledge base names, shared by the create dialog and the two
// renames: the refusal toast of a name, and a store whose failure shows the save-failed toast.

#include "lib_base/database/tables/knowledge_base.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

namespace iw::knowledge_base {

class DatabaseRepo;

inline constexpr int kBaseNameMaxUnits = 150;

// The error text for a name, checked in this order: empty, longer than 150 UTF-16 units, a
// forbidden character or a leading full stop; none for a good name.
std::optional<QString> baseNameRefusal(const QString& name);

// Shows the refusal as an error toast; true when the name is good.
bool acceptBaseName(const QString& name);

// Stores a new base (no id) or renames one; on failure the error toast with the reason, and none.
QCoro::Task<std::optional<db::KnowledgeBaseData>> storeBaseName(DatabaseRepo& repo, QString name, std::optional<std::int64_t> id = std::nullopt,
                                                                std::optional<QString> uniqueAttribute = std::nullopt);

}  // namespace iw::knowledge_base
