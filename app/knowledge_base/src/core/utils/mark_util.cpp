/*
 * Turns page 1 of a handwriting file into a PNG in the cache folder and hands back its path.
 * loadMark runs makeThumbnail on a worker thread and awaits it; thumbnailName decides which PNG
 * stands for the file. An existing PNG is reused, so the observer kept in renderObserver hears
 * only of calls that reached the renderer.
 */
#include "knowledge_base/core/utils/mark_util.h"

#include "knowledge_base/core/utils/log.h"

#include "document/doc/data/device_size.h"
#include "document/doc/data/note_data.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QtConcurrent/QtConcurrentRun>
#include <qcoro/qcorofuture.h>

namespace iw::knowledge_base {
namespace {

// The colour code of the handwriting's own colours.
constexpr int kOriginalColour = 2;

std::function<void()>& renderObserver() {
    static std::function<void()> observer;
    return observer;
}

struct Thumbnail {
    std::optional<QString> path;
    bool rendered = false;
};

// On a worker: the note library holds its thread while it checks and renders.
Thumbnail makeThumbnail(const QString& markPath, const QString& key) {
    // An exception from the note library ends here as a log line and an empty result, so the
    // caller sees the same as for a missing file or an empty page.
    try {
        const document::NoteData noteData;
        if (!QFileInfo(markPath).isFile() || noteData.checkMarkPageEmpty(markPath, 1)) return {};
        const QString folder =
            QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation)).filePath(QStringLiteral(".thumbnails"));
        if (!QDir().mkpath(folder)) return {};
        const QString png = QDir(folder).filePath(MarkUtil::thumbnailName(markPath, key));
        // The name alone decides the reuse, which works because it changes with the file's time
        // and size. rendered stays false, so no observer is called.
        if (QFileInfo::exists(png)) return {png, false};
        const bool written = noteData.loadMarkPageWithColorPngForPC(markPath, kOriginalColour, document::DeviceSize::ospreyWidth,
                                                                    document::DeviceSize::ospreyHeight, png);
        // rendered is true even when the PNG could not be written; only the path is then empty.
        return {written ? std::optional<QString>(png) : std::nullopt, true};
    } catch (const std::exception& error) {
        logd(QStringLiteral("MarkUtil loadMark error ") + QString::fromUtf8(error.what()));
        return {};
    }
}

}  // namespace

QString MarkUtil::thumbnailName(const QString& markPath, const QString& key) {
    const QFileInfo info(markPath);
    // Time and size are part of the hashed text, so an edited file gets a new name and its old
    // picture is not found again.
    const QString text = markPath + u'-' + QString::number(info.lastModified().toMSecsSinceEpoch()) + u'-' +
                         QString::number(info.size()) + u'-' + key;
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex()) +
           QStringLiteral(".png");
}

QCoro::Task<std::optional<QString>> MarkUtil::loadMark(QString markPath, QString key) {
    // The worker gets its own copies of both strings and does not depend on the coroutine's
    // variables.
    QFuture<Thumbnail> making = QtConcurrent::run([markPath, key] { return makeThumbnail(markPath, key); });
    const Thumbnail thumbnail = co_await std::move(making);
    if (thumbnail.rendered && renderObserver()) renderObserver()();
    co_return thumbnail.path;
}

void MarkUtil::observeRenders(std::function<void()> observer) { renderObserver() = std::move(observer); }

}  // namespace iw::knowledge_base
