/*
 * Keeps byte arrays under string keys, in memory and as one file per key in a folder. get looks in
 * memory first, then reads the file on a worker thread and remembers the bytes; add fills both
 * places. The key is used directly as the file name, so it must be valid as one.
 */
#include "knowledge_base/core/utils/pdf_file_cache.h"

#include "core/durable_file.h"
#include "core/iw_error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtConcurrent/QtConcurrentRun>
#include <qcoro/qcorofuture.h>

namespace iw::knowledge_base {

QString PdfFileCache::fileOf(const QString& key) const { return QDir(folder_).filePath(key); }

QCoro::Task<> PdfFileCache::add(QString key, QByteArray bytes) {
    // Memory is filled first, so the bytes can still be had from get when the write below fails
    // and add throws.
    bytes_.insert(key, bytes);
    const QString failure = replaceFileDurably(fileOf(key), bytes);
    if (!failure.isEmpty()) throw IwError(QStringLiteral("PdfFileCache add ") + key + QStringLiteral(": ") + failure);
    co_return;
}

QCoro::Task<std::optional<QByteArray>> PdfFileCache::get(QString key) {
    if (const auto found = bytes_.constFind(key); found != bytes_.constEnd()) co_return *found;
    const QString path = fileOf(key);
    if (!QFileInfo::exists(path)) co_return std::nullopt;
    QFuture<std::optional<QByteArray>> reading = QtConcurrent::run([path]() -> std::optional<QByteArray> {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
        return file.readAll();
    });
    const std::optional<QByteArray> bytes = co_await std::move(reading);
    // Empty bytes here mean the file exists but could not be opened. That is an error, unlike a
    // missing file, which returns nullopt.
    if (!bytes) throw IwError(QStringLiteral("PdfFileCache get cannot read ") + path);
    bytes_.insert(key, *bytes);
    co_return bytes;
}

QCoro::Task<bool> PdfFileCache::contains(QString key) { co_return bytes_.contains(key) || QFileInfo::exists(fileOf(key)); }

}  // namespace iw::knowledge_base
