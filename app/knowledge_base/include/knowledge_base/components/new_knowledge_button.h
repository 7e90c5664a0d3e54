#pragma once
// The new-entry button: an add icon whose menu's one entry opens the new-entry dialog for the
// base; the base the entry went to reaches onCreate.

#include "lib_base/database/tables/knowledge_base.h"

#include <QWidget>

#include <functional>

namespace iw::knowledge_base {

QWidget* newKnowledgeButton(QWidget* parent, const db::KnowledgeBaseData& base,
                            std::function<void(const db::KnowledgeBaseData& base)> onCreate = {});

}  // namespace iw::knowledge_base
