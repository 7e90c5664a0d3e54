#include "file_explorer/file_payload.h"

#include "file_explorer/file_container_controller.h"

#include <QMimeData>
#include <QStringList>
#include <QUrl>

namespace iw::file_explorer {

QByteArray encodeEntries(const std::vector<FileEntity>& entries) {
    QStringList uris;
    for (const FileEntity& entry : entries) {
        const QString uri = QString::fromLatin1(entry.uri().toEncoded());
        if (!uris.contains(uri)) uris << uri;
    }
    return uris.join(kClipboardSeparator).toLatin1();
}

std::vector<FileEntity> decodeEntries(const QByteArray& payload) {
    std::vector<FileEntity> entries;
    for (const QString& part : QString::fromLatin1(payload).split(kClipboardSeparator))
        entries.push_back(FileEntity::fromUri(QUrl(part)));
    return entries;
}

QMimeData* dragPayload(const std::vector<FileEntity>& entries) {
    auto* data = new QMimeData;
    data->setData(kMoveFormat, encodeEntries(entries));
    data->setData(kDragMarkerFormat, QByteArrayLiteral("file-move"));
    return data;
}

bool isOwnDrag(const QMimeData* data) { return data && data->hasFormat(kDragMarkerFormat); }

std::vector<FileEntity> droppedEntries(const QMimeData* data) {
    std::vector<FileEntity> entries;
    if (!data) return entries;
    for (const QUrl& url : data->urls()) entries.push_back(FileEntity::fromUri(url));
    if (data->hasFormat(kMoveFormat)) {
        for (FileEntity& entry : decodeEntries(data->data(kMoveFormat))) entries.push_back(std::move(entry));
    }
    return entries;
}

}  // namespace iw::file_explorer
