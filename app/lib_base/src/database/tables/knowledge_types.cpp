#include "lib_base/database/tables/knowledge_types.h"

#include "lib_base/database/tables/column_value.h"

#include <array>

namespace iw::db {
namespace {

constexpr std::array<const char*, 4> stateNames{"normal", "deleted", "added", "modified"};
constexpr std::array<const char*, 2> knowledgeSyncStatusNames{"unsynced", "synced"};

}  // namespace

QString fieldText(KnowledgeRecordState state) {
    return QStringLiteral("KnowledgeRecordState.") + QString::fromLatin1(stateNames.at(static_cast<std::size_t>(state)));
}
QString fieldText(KnowledgeSyncStatus status) {
    return QStringLiteral("KnowledgeSyncStatus.") +
           QString::fromLatin1(knowledgeSyncStatusNames.at(static_cast<std::size_t>(status)));
}

KnowledgeRecordState KnowledgeRecordStateConverter::fromSql(std::int64_t stored) {
    return enumAtPosition<KnowledgeRecordState>(stored, stateNames.size(), "KnowledgeRecordState");
}
KnowledgeSyncStatus KnowledgeSyncStatusConverter::fromSql(std::int64_t stored) {
    return enumAtPosition<KnowledgeSyncStatus>(stored, knowledgeSyncStatusNames.size(), "KnowledgeSyncStatus");
}

}  // namespace iw::db
