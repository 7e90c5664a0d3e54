#pragma once
// The name of an entry source type: 1 documents, 2 notes, 4 made by the user (translated);
// any other type "Unknown". Two values are equal when their types are.

#include <QString>

#include <cstdint>

namespace iw::knowledge_base {

struct SourceTypeCount {
    std::int64_t sourceType = 4;
    QString sourceName;

    static SourceTypeCount fromSourceType(std::int64_t sourceType) { return {sourceType, _getSourceTypeName(sourceType)}; }
    static QString _getSourceTypeName(std::int64_t sourceType);
    bool operator==(const SourceTypeCount& other) const { return sourceType == other.sourceType; }
};

}  // namespace iw::knowledge_base
