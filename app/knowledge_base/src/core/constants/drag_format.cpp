/*
 * Packs knowledge ids into drag data as comma-separated text and reads them back on drop.
 */
#include "knowledge_base/core/constants/drag_format.h"

#include <QStringList>

namespace iw::knowledge_base {

QMimeData* knowledgeDragData(const std::vector<std::int64_t>& ids) {
    QStringList parts;
    for (const std::int64_t id : ids) parts << QString::number(id);
    auto* data = new QMimeData;
    data->setData(dragKnowledgeFormat, parts.join(u',').toLatin1());
    // A property of the object itself, not part of the transferred bytes.
    data->setProperty(kKnowledgeMoveMarker, true);
    return data;
}

// Parts that are not positive numbers are dropped: "5,x,-1,7" gives 5 and 7.
std::vector<std::int64_t> droppedKnowledgeIds(const QByteArray& payload) {
    std::vector<std::int64_t> ids;
    for (const QByteArray& part : payload.split(',')) {
        bool ok = false;
        const std::int64_t id = part.toLongLong(&ok);
        if (ok && id > 0) ids.push_back(id);
    }
    return ids;
}

}  // namespace iw::knowledge_base
