#include <plugin_note/common/global.h>

#include <core/app_paths.h>
#include <core/iw_error.h>
#include <lib_base/local_paths.h>
#include <lib_base/translation.h>

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <optional>

namespace iw::note::Global {
namespace {

struct Values {
    QSize pageSize{1404, 1872};
    int windowsId = 0;
    std::optional<QStringList> layerList;
    std::optional<QString> noteRootDir;
    std::optional<QString> cacheDir;
    std::optional<QString> noteCacheFilePath;
    std::optional<QString> noteDataPath;
    std::optional<QString> ffiLogDir;
    QString myscriptPackageDir = QStringLiteral("D:/Note/myscript_test/package");  // until a language folder is loaded
};

Values& values() {
    static Values shared;
    return shared;
}

void makeFolder(const QString& path) {
    if (!QFileInfo(path).isFile()) QDir().mkpath(path);
}

}  // namespace

QSize pageSize() { return values().pageSize; }
void setPageSize(QSize size) { values().pageSize = size; }

int windowsId() { return values().windowsId; }
void setWindowsId(int id) { values().windowsId = id; }

const QStringList& layerList() {
    auto& list = values().layerList;
    if (!list) {
        const QString layer = tr(QStringLiteral("txt_layer"));
        list = QStringList{tr(QStringLiteral("txt_background_layer")), tr(QStringLiteral("txt_main_layer")),
                           layer + " 1", layer + " 2", layer + " 3"};
    }
    return *list;
}

QString noteRootDir() {
    auto& root = values().noteRootDir;
    if (!root) root = util::getLocalPath();
    return *root;
}

void setNoteRootDir(const QString& path) { values().noteRootDir = path; }

QString appCacheDir() {
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    if (cache.isEmpty()) throw IwError(QStringLiteral("no application cache folder"));
    Values& v = values();
    v.cacheDir = cache;
    v.noteCacheFilePath = cache + "/.noteCache";
    v.noteDataPath = cache + "/.data/Note";
    makeFolder(*v.noteDataPath);
    makeFolder(*v.noteCacheFilePath);
    return cache;
}

QString noteCacheFilePath() {
    if (!values().noteCacheFilePath) appCacheDir();
    return *values().noteCacheFilePath;
}

QString noteDataPath() {
    if (!values().noteDataPath) appCacheDir();
    return *values().noteDataPath;
}

QString ffiLogDir() {
    auto& dir = values().ffiLogDir;
    if (!dir) {
        const QString path = logDir();
        QDir().mkpath(path);
        dir = path;
    }
    return *dir;
}

QString myscriptPackageDir() { return values().myscriptPackageDir; }
void setMyscriptPackageDir(const QString& path) { values().myscriptPackageDir = path; }

void reset() { values() = Values{}; }

}  // namespace iw::note::Global
