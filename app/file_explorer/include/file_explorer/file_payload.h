#pragma once
// The payloads of copied, cut and dragged entries: their URI texts, each once, joined by
// kClipboardSeparator, one byte per character. The viewer's own drags carry them in the cut
// format beside the private marker format; entries from outside arrive as "text/uri-list".

#include "file_explorer/file_entity.h"

#include <QByteArray>
#include <QString>

#include <vector>

class QMimeData;

namespace iw::file_explorer {

// Marks a drag made by a file view of this process (MoveAction only).
inline const QString kDragMarkerFormat = QStringLiteral("application/x-inkwarden-file-move");

QByteArray encodeEntries(const std::vector<FileEntity>& entries);
// Each part made an entry with FileEntity::fromUri; a part that names none throws (an empty
// payload is one empty part, so it throws too).
std::vector<FileEntity> decodeEntries(const QByteArray& payload);

// The data of a drag of the entries: the payload in the cut format and the marker.
QMimeData* dragPayload(const std::vector<FileEntity>& entries);
bool isOwnDrag(const QMimeData* data);
// The entries of dropped data, in order: its file references, then the cut-format payload.
// Throws when an item cannot be turned into an entry.
std::vector<FileEntity> droppedEntries(const QMimeData* data);

}  // namespace iw::file_explorer
