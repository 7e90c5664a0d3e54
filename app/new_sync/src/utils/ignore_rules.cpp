#include "new_sync/utils/ignore_rules.h"

#include "new_sync/utils/sync_paths.h"

#include <QDir>

#include <array>

namespace iw::file_sync {
namespace {

bool endsWithAny(const QString& name, std::initializer_list<const char*> endings, Qt::CaseSensitivity cs = Qt::CaseSensitive) {
    for (const char* ending : endings)
        if (name.endsWith(QLatin1String(ending), cs)) return true;
    return false;
}

QString lastSegment(const QString& path) {
    const qsizetype cut = std::max(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/'));
    return path.mid(cut + 1);
}

}  // namespace

bool isEditorLockOrTempFile(const QString& name) {
    if (name.isEmpty()) return true;
    if (name.startsWith(QLatin1String(".tmp_"), Qt::CaseInsensitive)) return true;
    if (name == QLatin1String(".DS_Store")) return true;
    if (name.startsWith(QLatin1String("._")) || name.startsWith(QLatin1String("~$"))) return true;
    if (name.startsWith(QLatin1String("~WRL")) && name.endsWith(QLatin1String(".tmp"), Qt::CaseInsensitive)) return true;
    if (name.startsWith(QLatin1String(".~lock.")) || name == QLatin1String("update.zip")) return true;
    if (endsWithAny(name, {".vsk-wal", ".vsk-shm", ".vsk-journal", ".vsk.prev.jpg", ".docxxx", ".docxxxx"})) return true;
    if (endsWithAny(name, {".update", ".defrag", ".note.repair", ".defrag.repair", ".update.repair"})) return true;
    if (endsWithAny(name, {".swp", ".swo", ".swn"})) return true;
    if (name.size() > 2 && name.startsWith(u'#') && name.endsWith(u'#')) return true;
    if (name.endsWith(u'~') && name != QLatin1String("~")) return true;
    if (name.startsWith(QLatin1String(".sb-"))) return true;
    if (name == QLatin1String("Thumbs.db") || name == QLatin1String("desktop.ini")) return true;
    return endsWithAny(name, {".crdownload", ".part", ".download"}, Qt::CaseInsensitive);
}

bool isEditorLockOrTempPath(const QString& path) { return isEditorLockOrTempFile(lastSegment(path)); }

std::optional<ErrorCode> isFilter(const std::optional<QString>& path) {
    if (path && isEditorLockOrTempPath(*path)) return ErrorCode::FILE_NOT_EXIST;
    return std::nullopt;
}

bool isFilteredSyncRecord(const std::optional<QString>& path, const std::optional<QString>& deletePath) {
    const auto ignored = [](const std::optional<QString>& p) { return p && !p->isEmpty() && isEditorLockOrTempPath(*p); };
    return ignored(path) || ignored(deletePath);
}

std::optional<QString> toWatchRelativePath(const QString& path) {
    if (path.isEmpty()) return std::nullopt;
    try {
        const std::optional<QString> root = rootPathIfSet();
        if (!root) return std::nullopt;
        const QString disk = QDir::isAbsolutePath(path) ? path : absolutePath(path);
        const std::optional<QString> relative = recordPathBelow(*root, disk);
        if (!relative || relative->isEmpty()) return std::nullopt;
        const QString record = normalizePath(*relative);
        if (isEditorLockOrTempPath(record)) return std::nullopt;
        return record;
    } catch (...) {
        return std::nullopt;
    }
}

}  // namespace iw::file_sync
