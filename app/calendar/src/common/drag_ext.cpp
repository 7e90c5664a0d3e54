/*
 * Writes and reads drag data: a string list travels as a compact JSON array, while the task move
 * format is passed on as raw bytes.
 */
#include "calendar/common/drag_ext.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace iw::calendar {

void setLocalData(QMimeData& data, const QStringList& localData) {
    data.setData(localDataFormat, QJsonDocument(QJsonArray::fromStringList(localData)).toJson(QJsonDocument::Compact));
}

QCoro::Task<std::optional<QByteArray>> ReadValueExt::readValue(const QMimeData& item) {
    if (!item.hasFormat(taskMoveFormat)) co_return std::nullopt;
    co_return item.data(taskMoveFormat);
}

QCoro::Task<bool> DragSessionExt::hasLocalData(const QMimeData& session) {
    // Absent or malformed data parses to an empty array, so the answer is then false.
    const QJsonArray localData = QJsonDocument::fromJson(session.data(localDataFormat)).array();
    co_return localData.contains(taskItemMarker);
}

}  // namespace iw::calendar
