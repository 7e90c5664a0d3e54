/*
 * Holds the note module's process-wide settings and folder paths in one static Values object, read
 * and written through free functions. Paths and layer names are worked out on first request and
 * kept, while the plain settings have ready defaults. The cache-related getters share
 * determineCacheDir, which fills all cache paths together. reset() returns everything to the
 * defaults, so the next requests work the values out again.
 */
#include <plugin_note/common/global.h>

#include <plugin_note/domain/utils/export_leftovers.h>

#include <core/app_paths.h>
#include <core/iw_error.h>
#include <lib_base/local_paths.h>
#include <lib_base/translation.h>

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <optional>
#include <utility>

namespace iw::note::Global {
namespace {

struct Values {
    QSize pageSize{1404, 1872};
    int windowsId = 0;
    std::optional<QStringList> layerList;
    std::optional<QString> noteRootDir;
    std::optional<QString> cacheDir;
    std::optional<QString> noteCacheFilePath;
    bool cacheCleared = false;  // of the leftovers of killed exports, once per process
    std::optional<QString> noteDataPath;
    std::optional<QString> ffiLogDir;
    QString myscriptPackageDir = QStringLiteral("D:/Note/myscript_test/package");  // until a language folder is loaded
    QString myscriptConfDir = QStringLiteral("D:/Note/myscript_test/conf");        // likewise
    QString myscriptTempDir = QStringLiteral("D:/Note/myscript_test/temp");        // likewise
};

// Created on first use, so no static initialisation order matters. The object itself stays in
// place for the life of the process; reset() only assigns over it.
Values& values() {
    static Values shared;
    return shared;
}

void makeFolder(const QString& path) {
    // An ordinary file already at this path is left alone, and the result of mkpath is not
    // reported to the caller.
    if (!QFileInfo(path).isFile()) QDir().mkpath(path);
}

}  // namespace

QSize pageSize() { return values().pageSize; }
void setPageSize(QSize size) { values().pageSize = size; }

int windowsId() { return values().windowsId; }
void setWindowsId(int id) { values().windowsId = id; }

// The names are translated on the first call and then kept, so a later language change shows only
// after reset(). The returned reference points into the shared object, and reset() invalidates it.
const QStringList& layerList() {
    auto& list = values().layerList;
    if (!list) {
        const QString layer = tr(QStringLiteral("txt_layer"));
        // Positions matter to index-based callers: background is 0, main is 1, and the numbered
        // layers are 2 to 4.
        list = QStringList{tr(QStringLiteral("txt_background_layer")), tr(QStringLiteral("txt_main_layer")),
                           layer + " 1", layer + " 2", layer + " 3"};
    }
    return *list;
}

QCoro::Task<QString> noteRootDir() {
    auto& root = values().noteRootDir;
    if (!root) root = util::getLocalPath();
    const QString value = *root;  // co_return of the stored value itself would move it out
    co_return value;
}

void setNoteRootDir(const QString& path) { values().noteRootDir = path; }

// Sets the cache folder and the two folders in it, requesting their creation.
static QString determineCacheDir() {
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    // Thrown before any member is set, so a failure leaves the earlier values intact and the next
    // request tries again.
    if (cache.isEmpty()) throw IwError(QStringLiteral("no application cache folder"));
    Values& v = values();
    v.cacheDir = cache;
    v.noteCacheFilePath = cache + "/.noteCache";
    v.noteDataPath = cache + "/.data/Note";
    makeFolder(*v.noteDataPath);
    makeFolder(*v.noteCacheFilePath);
    // exchange returns the old flag while setting it, so only the first pass cleans up. Later
    // passes must not, since exports of this process may then have folders there.
    if (!std::exchange(v.cacheCleared, true)) removeStaleExportFolders(*v.noteCacheFilePath);
    return cache;
}

QCoro::Task<QString> appCacheDir() {
    // Resolves the location on each call rather than reading cacheDir, and so also requests the
    // two folders again if they have been removed.
    const QString cache = determineCacheDir();
    co_return cache;
}

QCoro::Task<QString> noteCacheFilePath() {
    // determineCacheDir either fills this member or throws, so the dereference below has a value.
    if (!values().noteCacheFilePath) determineCacheDir();
    const QString value = *values().noteCacheFilePath;
    co_return value;
}

QCoro::Task<QString> noteDataPath() {
    if (!values().noteDataPath) determineCacheDir();
    const QString value = *values().noteDataPath;
    co_return value;
}

QCoro::Task<QString> ffiLogDir() {
    auto& dir = values().ffiLogDir;
    if (!dir) {
        const QString path = logDir();
        // The folder is requested before the path is stored, once until reset().
        QDir().mkpath(path);
        dir = path;
    }
    const QString value = *dir;
    co_return value;
}

QString myscriptPackageDir() { return values().myscriptPackageDir; }
void setMyscriptPackageDir(const QString& path) { values().myscriptPackageDir = path; }

QString myscriptConfDir() { return values().myscriptConfDir; }
void setMyscriptConfDir(const QString& path) { values().myscriptConfDir = path; }

QString myscriptTempDir() { return values().myscriptTempDir; }
void setMyscriptTempDir(const QString& path) { values().myscriptTempDir = path; }

// This clears cacheCleared too, so the next determineCacheDir calls removeStaleExportFolders
// again.
void reset() { values() = Values{}; }

}  // namespace iw::note::Global
