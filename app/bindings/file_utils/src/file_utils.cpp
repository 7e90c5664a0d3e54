#include <file_utils_binding/file_utils.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <core/iw_error.h>
#include <core/log_sink.h>

namespace iw::bindings::FileUtils {

void mkFile(const QString& path) {
    const QFileInfo info(path);
    if (!QDir().mkpath(info.absolutePath()))
        throw IwError("cannot create the folder of " + path);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        throw IwError("cannot create " + path + ": " + file.errorString());
}

void mkDir(const QString& path) {
    const QFileInfo info(path);
    if (info.exists() && !info.isDir()) return;
    if (!QDir().mkpath(path)) throw IwError("cannot create the folder " + path);
}

bool isFileExists(const QString& path) {
    logToSink(QStringLiteral("isFileExists strFile:") + path);
    if (path.isEmpty()) return false;
    const QFileInfo info(path);
    return info.isFile() && info.size() > 0;
}

}  // namespace iw::bindings::FileUtils
