/*
 * Labels a numbered source type with a translated name; members other than number and name keep
 * their initial values.
 */
#include "knowledge_base/sync/core/source_type_count.h"

#include "lib_base/translation.h"

namespace iw::knowledge_base {

SourceTypeCount SourceTypeCount::fromSourceType(qint64 sourceType) {
    SourceTypeCount count;
    count.sourceType = sourceType;
    count.sourceName = _getSourceTypeName(sourceType);
    return count;
}

QString SourceTypeCount::_getSourceTypeName(qint64 sourceType) {
    switch (sourceType) {
    case 1: return iw::tr(QStringLiteral("digest_source_type_documents"));
    case 2: return iw::tr(QStringLiteral("digest_source_type_note"));
    case 4: return iw::tr(QStringLiteral("digest_source_type_created_by_me"));
    // Numbers without a case, 3 for example, get this fixed text, which is not translated.
    default: return QStringLiteral("Unknown");
    }
}

}  // namespace iw::knowledge_base
