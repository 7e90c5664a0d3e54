#include "new_sync/utils/ignore_rules.h"

#include "new_sync/utils/sync_paths.h"

#include <QDir>

#include <array>

namespace iw::file_sync {
namespace {

// The checks read the name in place: they run for every entry and record of a full sync.
bool endsWithAny(QStringView name, std::initializer_list<QLatin1StringView> endings, Qt::CaseSensitivity cs = Qt::CaseSensitive) {
    for (const QLatin1StringView ending : endings)
        if (name.endsWith(ending, cs)) return true;
    return false;
}

QStringView lastSegment(const QString& path) {
    const qsizetype cut = std::max(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/'));
    return QStringView(path).mid(cut + 1);
}

bool isLockOrTempName(QStringView name) {
    using L = QLatin1StringView;
    if (name.isEmpty()) return true;
    if (name.startsWith(L(".tmp_"), Qt::CaseInsensitive)) return true;
    if (name == L(".DS_Store")) return true;
    if (name.startsWith(L("._")) || name.startsWith(L("~$"))) return true;
    if (name.startsWith(L("~WRL")) && name.endsWith(L(".tmp"), Qt::CaseInsensitive)) return true;
    if (name.startsWith(L(".~lock.")) || name == L("update.zip")) return true;
    if (endsWithAny(name, {L(".vsk-wal"), L(".vsk-shm"), L(".vsk-journal"), L(".vsk.prev.jpg"), L(".docxxx"), L(".docxxxx")})) return true;
    if (endsWithAny(name, {L(".update"), L(".defrag"), L(".note.repair"), L(".defrag.repair"), L(".update.repair"), L(".rollback")}))
        return true;  // the note library's siblings: rewrites in progress, repairs, rollback records
    if (endsWithAny(name, {L(".swp"), L(".swo"), L(".swn")})) return true;
    if (name.size() > 2 && name.startsWith(u'#') && name.endsWith(u'#')) return true;
    if (name.endsWith(u'~') && name != L("~")) return true;
    if (name.startsWith(L(".sb-"))) return true;
    if (name == L("Thumbs.db") || name == L("desktop.ini")) return true;
    return endsWithAny(name, {L(".crdownload"), L(".part"), L(".download")}, Qt::CaseInsensitive);
}

}  // namespace

bool isEditorLockOrTempFile(const QString& name) { return isLockOrTempName(name); }

bool isEditorLockOrTempPath(const QString& path) { return isLockOrTempName(lastSegment(path)); }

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
