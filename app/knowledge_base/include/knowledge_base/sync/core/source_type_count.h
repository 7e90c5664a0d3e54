#pragma once
// The name of an entry source type: 1 documents, 2 notes, 4 made by the user (translated);
// any other type "Unknown". JSON keys "sourceType" (4 when missing) and "sourceName" (empty).
// Two values are equal when their types are.

#include "knowledge_base/generated/json/json_convert.h"

#include <QString>

namespace iw::knowledge_base {

struct SourceTypeCount : JsonBean<SourceTypeCount> {
    static constexpr const char* typeName = "SourceTypeCount";
    std::optional<qint64> sourceType = 4;
    std::optional<QString> sourceName = QString();

    static constexpr auto fields() { return std::tuple{IW_FIELD(SourceTypeCount, sourceType), IW_FIELD(SourceTypeCount, sourceName)}; }

    static SourceTypeCount fromSourceType(qint64 sourceType);
    static QString _getSourceTypeName(qint64 sourceType);
    bool operator==(const SourceTypeCount& other) const { return sourceType == other.sourceType; }
};

}  // namespace iw::knowledge_base
