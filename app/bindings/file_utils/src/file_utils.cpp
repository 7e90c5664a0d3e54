#include <file_utils_binding/file_utils.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <core/iw_error.h>

namespace iw::bindings::FileUtils {

void mkFile(const QString& path) {
    const QFileInfo info(path);
    if (!QDir().mkpath(info.absolutePath()))
        throw IwError("cannot create the folder of " + path);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        throw IwError("cannot create " + path + ": " + file.errorString());
}

}  // namespace iw::bindings::FileUtils
