#include "new_sync/utils/ignore_rules.h"

#include "new_sync/utils/sync_paths.h"

#include <QDir>

#include <algorithm>
#include <iterator>
#include <vector>

namespace iw::file_sync {
namespace {

// The checks read the name in place, one pass from its end: they run for every entry and
// record of a full sync.
qsizetype lastIndexIn(QStringView text, char16_t wanted) {
    for (qsizetype at = text.size(); at-- > 0;)
        if (text[at] == wanted) return at;
    return -1;
}

QStringView lastSegment(const QString& path) {
    const QStringView text(path);
    for (qsizetype at = text.size(); at-- > 0;)
        if (text[at] == u'\\' || text[at] == u'/') return text.sliced(at + 1);
    return text;
}

struct DottedEnding {
    QLatin1StringView text;
    Qt::CaseSensitivity cs = Qt::CaseSensitive;
};

constexpr DottedEnding kDottedEndings[] = {
    {QLatin1StringView(".vsk-wal")}, {QLatin1StringView(".vsk-shm")}, {QLatin1StringView(".vsk-journal")},
    {QLatin1StringView(".vsk.prev.jpg")}, {QLatin1StringView(".docxxx")}, {QLatin1StringView(".docxxxx")},
    // the note library's siblings: rewrites in progress, repairs, rollback records
    {QLatin1StringView(".update")}, {QLatin1StringView(".defrag")}, {QLatin1StringView(".note.repair")},
    {QLatin1StringView(".defrag.repair")}, {QLatin1StringView(".update.repair")}, {QLatin1StringView(".rollback")},
    {QLatin1StringView(".swp")}, {QLatin1StringView(".swo")}, {QLatin1StringView(".swn")},
    {QLatin1StringView(".crdownload"), Qt::CaseInsensitive}, {QLatin1StringView(".part"), Qt::CaseInsensitive},
    {QLatin1StringView(".download"), Qt::CaseInsensitive},
};

// Every ending begins with a dot, so only a name whose last extension ends one of them (in any
// letter case) is compared with them all; that spares the compares for nearly every name.
bool endsWithDottedEnding(QStringView name) {
    static const std::vector<QLatin1StringView> lastExtensions = [] {
        std::vector<QLatin1StringView> found;
        for (const DottedEnding& ending : kDottedEndings) found.push_back(ending.text.sliced(ending.text.lastIndexOf(u'.')));
        return found;
    }();
    const qsizetype dot = lastIndexIn(name, u'.');
    if (dot < 0) return false;
    const QStringView extension = name.sliced(dot);
    const bool candidate = std::any_of(lastExtensions.begin(), lastExtensions.end(), [&](QLatin1StringView last) {
        return last.size() == extension.size() && extension.compare(last, Qt::CaseInsensitive) == 0;
    });
    if (!candidate) return false;
    return std::any_of(std::begin(kDottedEndings), std::end(kDottedEndings),
                       [&](const DottedEnding& ending) { return name.endsWith(ending.text, ending.cs); });
}

// The rules by the name's first character first, so most names meet few of them.
bool isLockOrTempName(QStringView name) {
    using L = QLatin1StringView;
    if (name.isEmpty()) return true;
    const QChar first = name.front();
    if (first == u'.') {
        if (name.startsWith(L(".tmp_"), Qt::CaseInsensitive) || name == L(".DS_Store") || name.startsWith(L("._")) ||
            name.startsWith(L(".~lock.")) || name.startsWith(L(".sb-")))
            return true;
    } else if (first == u'~') {
        if (name.startsWith(L("~$")) || (name.startsWith(L("~WRL")) && name.endsWith(L(".tmp"), Qt::CaseInsensitive))) return true;
    } else if (first == u'#') {
        if (name.size() > 2 && name.back() == u'#') return true;
    }
    if (name.back() == u'~' && name.size() > 1) return true;  // "~" alone is a name
    if (name == L("update.zip") || name == L("Thumbs.db") || name == L("desktop.ini")) return true;
    return endsWithDottedEnding(name);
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
