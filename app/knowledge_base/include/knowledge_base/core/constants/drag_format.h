#pragma once
// How dragged entries travel from the entry list to the base list, inside this program only:
// their row ids joined with "," as one byte per character under this format, and the marker
// "knowledge-move" as a property of the mime data.

#include <QMimeData>
#include <QString>

#include <cstdint>
#include <vector>

namespace iw::knowledge_base {

inline const QString dragKnowledgeFormat = QStringLiteral("com.morvo.knowledge.drag");
inline constexpr const char* kKnowledgeMoveMarker = "knowledge-move";

// The drag's data for these ids.
QMimeData* knowledgeDragData(const std::vector<std::int64_t>& ids);
// The payload's parts that are integers above 0, in their order.
std::vector<std::int64_t> droppedKnowledgeIds(const QByteArray& payload);

}  // namespace iw::knowledge_base
