#pragma once
// The drag-and-drop extensions of dragged task rows, over QMimeData. A task row puts its
// payload under the custom format "com.inkwarden.calendar.taskmove" and the marker "task-item"
// into the drag's local data, an app-private format of the same QMimeData holding a JSON list
// of texts. Qt hands a drop's data over whole, so both answer at once.

#include <QByteArray>
#include <QMimeData>
#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <optional>

namespace iw::calendar {

inline const QString taskMoveFormat = QStringLiteral("com.inkwarden.calendar.taskmove");
inline const QString localDataFormat = QStringLiteral("application/x-inkwarden-local-data");
inline const QString taskItemMarker = QStringLiteral("task-item");

// Sets the drag's local data (a list of texts).
void setLocalData(QMimeData& data, const QStringList& localData);

namespace ReadValueExt {
// The bytes the item carries under the task-move format; none when it offers that format not.
QCoro::Task<std::optional<QByteArray>> readValue(const QMimeData& item);
}  // namespace ReadValueExt

namespace DragSessionExt {
// True when the drag's local data (empty when it has none) holds "task-item".
QCoro::Task<bool> hasLocalData(const QMimeData& session);
}  // namespace DragSessionExt

}  // namespace iw::calendar
