/*
 * Attaches page-move data to a drag's QMimeData and reads it back. The bytes travel as a MIME
 * format, while the local strings sit in a dynamic property of the object, outside the formats a
 * drop target is offered.
 */
#include <plugin_note/external/drag_ext.h>

#include <QVariant>

namespace iw::note {
namespace {

constexpr const char* localDataProperty = "iwDragLocalData";

}  // namespace

QCoro::Task<std::optional<QByteArray>> ReadValueExt::readValue(const QMimeData* reader) {
    if (!reader || !reader->hasFormat(pageMoveFormat)) co_return std::nullopt;
    co_return reader->data(pageMoveFormat);
}

QCoro::Task<bool> DragSessionExt::hasLocalData(const QMimeData* session, QString text) {
    if (!session) co_return false;
    // Without the property the list is empty and the answer is false.
    co_return session->property(localDataProperty).toStringList().contains(text);
}

void DragSessionExt::setLocalData(QMimeData* session, const QStringList& values) {
    session->setProperty(localDataProperty, values);
}

}  // namespace iw::note
