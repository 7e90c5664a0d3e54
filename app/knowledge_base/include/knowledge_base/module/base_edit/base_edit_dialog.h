#pragma once
// The dialog that creates a knowledge base from a name: one field (at most 150 UTF-16 units,
// focused at once); confirm, enabled while the trimmed text is not empty, and Enter check and
// store the trimmed name. A refused name or a failed store keeps the dialog open with its toast.

#include "lib_base/database/tables/knowledge_base.h"

#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace iw::knowledge_base {

class DatabaseRepo;

struct BaseEditDialog {
    // Shows the dialog (a MessageDialog, not dismissible) over the parent; the new base, or
    // none after cancel.
    static QCoro::Task<std::optional<db::KnowledgeBaseData>> show(QWidget* parent, DatabaseRepo& repo);
};

}  // namespace iw::knowledge_base
