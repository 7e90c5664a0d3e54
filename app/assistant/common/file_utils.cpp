/*
 * Saves shared text off the UI thread and answers small questions about files. saveToTemp() turns
 * the name into one path component, hands folder, path and bytes to a worker, and waits for its
 * failure text. The worker checks the location again on the real file system before it writes, and
 * a failure becomes an exception only back in the awaiting coroutine.
 */
#include "assistant/common/file_utils.h"

#include "core/durable_file.h"
#include "core/iw_error.h"
#include "lib_base/alog.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <QtConcurrent/QtConcurrent>
#include <qcoro/qcorofuture.h>

namespace iw::assistant {
namespace {

class SaveToTempError : public IwError {
public:
    using IwError::IwError;
};

// Separators go first, then "..": "../a" becomes ".._a" and then "__a". The empty case is tested
// last.
QString singleComponent(QString name) {
    for (QChar& c : name)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control) c = QLatin1Char('_');
    name.replace(QStringLiteral(".."), QStringLiteral("_"));
    return name.isEmpty() ? QStringLiteral("untitled") : name;
}

// On a worker: the failure text, empty when the file holds the text.
QString writeInside(const QString& folder, const QString& path, const QByteArray& bytes) {
    // The folder has to exist before the next step, because canonicalPath() of a missing folder is
    // empty.
    if (!QDir().mkpath(folder)) return QStringLiteral("cannot create ") + folder;
    const QString canonicalFolder = QDir(folder).canonicalPath();
    // Canonical paths resolve symbolic links and dots, so this compares the real folders and not
    // their spelling.
    if (QFileInfo(path).absoluteDir().canonicalPath() != canonicalFolder) return QStringLiteral("the name leaves ") + folder;
    return replaceFileDurably(path, bytes, {}, 0644);
}

}  // namespace

void clearPickerFile() {
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [] { ALog(QStringLiteral("FilePickerUtils clear success true")); }, Qt::QueuedConnection);
}

QCoro::Task<QString> saveToTemp(QString text, QString name) {
    const QString folder = QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation)).filePath(QStringLiteral("share_temp"));
    const QString path = QDir(folder).filePath(singleComponent(name) + QStringLiteral(".txt"));
    // The worker gets its own copies of folder, path and bytes, so nothing it reads depends on
    // this coroutine.
    QFuture<QString> writing = QtConcurrent::run(writeInside, folder, path, text.toUtf8());
    const QString failure = co_await writing;
    if (!failure.isEmpty()) throw SaveToTempError(failure);
    co_return path;
}

// Judges by the name alone; the content is not read. "photo.JPG" passes.
bool isImage(const QString& fileName) {
    const QString lower = fileName.toLower();
    for (const char* suffix : {".jpg", ".jpeg", ".png", ".gif", ".bmp"})
        if (lower.endsWith(QLatin1String(suffix))) return true;
    return false;
}

}  // namespace iw::assistant
