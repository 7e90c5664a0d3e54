#pragma once
// Two additions to the drag-and-drop and clipboard data of the page list: reading a dropped
// item's page payload, and the values the dragging window attaches to its own drag. A drag's
// local values live on the QMimeData object the source made, so only a drag of this process
// carries them; a drag from another window arrives as new data without them.

#include <QByteArray>
#include <QMimeData>
#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <optional>

namespace iw::note {

// The format of a cut and of every drag of pages, and the only one a page list accepts as a drop.
inline const QString pageMoveFormat = QStringLiteral("com.inkwarden.note.pagemove");
// The format of a copy written to the clipboard.
inline const QString pageCopyFormat = QStringLiteral("com.inkwarden.note.pageCopy");

struct ReadValueExt {
    // The item's bytes in the page-move format; none when it cannot give that format.
    static QCoro::Task<std::optional<QByteArray>> readValue(const QMimeData* reader);
};

struct DragSessionExt {
    // True when the session's local values (none when it has none) hold the text.
    static QCoro::Task<bool> hasLocalData(const QMimeData* session, QString text);
    static void setLocalData(QMimeData* session, const QStringList& values);
};

}  // namespace iw::note
