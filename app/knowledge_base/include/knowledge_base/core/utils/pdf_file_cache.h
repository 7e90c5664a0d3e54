#pragma once
// The knowledge PDF export's font cache: bytes by key in memory for the life of the object, and
// each key's file ("<folder>/<key>", no extension) on disk. UI thread; get reads a file on a
// worker.

#include <QByteArray>
#include <QHash>
#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

namespace iw::knowledge_base {

class PdfFileCache {
public:
    explicit PdfFileCache(QString folder) : folder_(std::move(folder)) {}

    const QString& folder() const { return folder_; }

    // Into the map, then into the key's file (created or replaced). Throws IwError when the file
    // cannot be written.
    QCoro::Task<> add(QString key, QByteArray bytes);
    // The map's bytes, else the key's file's (kept in the map); none when neither has the key.
    QCoro::Task<std::optional<QByteArray>> get(QString key);
    QCoro::Task<bool> contains(QString key);

private:
    QString fileOf(const QString& key) const;

    QString folder_;
    QHash<QString, QByteArray> bytes_;
};

}  // namespace iw::knowledge_base
