/*
 * Gives each compare result and conflict resolution a fixed text made of its type and value name.
 */
#include "knowledge_base/sync/entity/compare_result.h"

namespace iw::knowledge_base {

QString logText(CompareResult result) {
    switch (result) {
    case CompareResult::noChange: return QStringLiteral("CompareResult.noChange");
    case CompareResult::cloudDelete: return QStringLiteral("CompareResult.cloudDelete");
    case CompareResult::cloudUpdate: return QStringLiteral("CompareResult.cloudUpdate");
    case CompareResult::cloudAdd: return QStringLiteral("CompareResult.cloudAdd");
    case CompareResult::localAdd: return QStringLiteral("CompareResult.localAdd");
    case CompareResult::localUpdate: return QStringLiteral("CompareResult.localUpdate");
    case CompareResult::localDelete: return QStringLiteral("CompareResult.localDelete");
    }
    // Reached only by a value outside the cases above, which yields a null string.
    return {};
}

// Whatever is not keepLocal reads as keepServer, so a further resolution would need its own branch
// here.
QString logText(ConflictResolution resolution) {
    return resolution == ConflictResolution::keepLocal ? QStringLiteral("ConflictResolution.keepLocal")
                                                       : QStringLiteral("ConflictResolution.keepServer");
}

}  // namespace iw::knowledge_base
