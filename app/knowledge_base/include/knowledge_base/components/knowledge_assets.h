#pragma once
// Where the knowledge screens' pictures live: a path beginning "assets/images/" is one of the
// file browser's, any other one of the knowledge package's own.

#include "lib_base/database/tables/knowledge_base.h"

#include <QString>

namespace iw::knowledge_base {

// The resource path of the picture.
QString knowledgeAsset(const QString& icon);

// "assets/quote.svg" for a base whose name in lower case is a word for quotes (the default
// base by its translated name), else "assets/ic_digest.svg".
QString baseIcon(const db::KnowledgeBaseData& base);

}  // namespace iw::knowledge_base
