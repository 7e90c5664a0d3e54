/*
 * Translates between local record paths, separated by "\", and cloud paths, separated by "/", by
 * swapping a known root at the front and then the separators. Two parallel lists of roots drive
 * both directions, and a path under no root throws PATH_ILLEGAL. Paths from the cloud also have
 * their segments checked before they become local ones. The functions keep no state besides the
 * two constant lists.
 */
#include "new_sync/net/cloud_path_mapping.h"

#include "lib_base/alog.h"
#include "lib_base/log_safe.h"
#include "new_sync/utils/sync_errors.h"
#include "new_sync/utils/sync_paths.h"

namespace iw::file_sync::cloud_paths {
namespace {

// The root of the list the path equals or lies below by whole segments, or null.
const QString* rootOf(const QString& path, const QStringList& roots, QChar separator) {
    // Whole segments matter: "/NOTE/Notebook" is not under "/NOTE/Note". The pointer refers into
    // the list passed in, which must outlive it; the callers pass the static lists below.
    for (const QString& root : roots)
        if (atOrBelow(path, root, separator)) return &root;
    return nullptr;
}

bool isControl(QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f; }

// A segment that would act outside its folder once on disk, or that no disk name can hold.
bool isUnsafeSegment(const QString& segment) {
    // An empty segment comes from a doubled or trailing "/" that is still in the path.
    if (segment.isEmpty() || segment == QLatin1String(".") || segment == QLatin1String("..")) return true;
    // A "\" is an ordinary character in a cloud name but a separator in a record path:
    // "/EXPORT/a\b" would turn into a file b inside a folder a.
    for (const QChar c : segment)
        if (c == QLatin1Char('\\') || isControl(c)) return true;
    return false;
}

// The segments after the leading "/" of a normalised cloud path.
void checkSegments(const QString& normalised) {
    // mid(1) drops the leading "/"; with it, the first segment would be empty and the check would
    // refuse the path.
    for (const QString& segment : normalised.mid(1).split(QLatin1Char('/')))
        if (isUnsafeSegment(segment)) throw SyncException(ErrorCode::PATH_ILLEGAL, normalised);
}

}  // namespace

// Paired by index with cloudRootPaths: "Note" at 1 belongs to "/NOTE/Note" at 1. A root added,
// removed or moved in one list needs the same change in the other, or later roots map to the wrong
// folder.
const QStringList& localRootNames() {
    static const QStringList names{QStringLiteral("Document"), QStringLiteral("Note"),       QStringLiteral("MyStyle"),
                                   QStringLiteral("EXPORT"),   QStringLiteral("SCREENSHOT"), QStringLiteral("INBOX")};
    return names;
}

const QStringList& cloudRootPaths() {
    static const QStringList paths{QStringLiteral("/DOCUMENT/Document"), QStringLiteral("/NOTE/Note"),
                                   QStringLiteral("/NOTE/MyStyle"),      QStringLiteral("/EXPORT"),
                                   QStringLiteral("/SCREENSHOT"),        QStringLiteral("/INBOX")};
    return paths;
}

// A root itself counts as under it, but its container does not: true for "/NOTE/Note", false for
// "/NOTE".
bool underCloudRoot(const QString& cloudPath) { return rootOf(cloudPath, cloudRootPaths(), QLatin1Char('/')) != nullptr; }

QString platformPath2CloudPath(const QString& localPath) {
    ALog(QStringLiteral("CloudMgr platformPath2CloudPath() localPath ") + logSafe(localPath));
    const QString* root = rootOf(localPath, localRootNames(), QLatin1Char('\\'));
    if (!root) throw SyncException(ErrorCode::PATH_ILLEGAL, localPath);
    // Each local root lies at the same place in the cloud's list of roots.
    const QString& cloudRoot = cloudRootPaths().at(localRootNames().indexOf(*root));
    // "Note\a\b.note" keeps "\a\b.note" after its root, becomes "/NOTE/Note\a\b.note", and the
    // replacement then gives "/NOTE/Note/a/b.note".
    QString cloudPath = cloudRoot + localPath.mid(root->size());
    cloudPath.replace(QLatin1Char('\\'), QLatin1Char('/'));
    ALog(QStringLiteral("CloudMgr platformPath2CloudPath()") + QString(20, QLatin1Char(' ')) + QStringLiteral("result ") + logSafe(cloudPath),
         ALogMode::warning);
    return cloudPath;
}

QString toCloudPath(const QString& localPath) {
    const QString cloudPath = platformPath2CloudPath(localPath);
    ALog(QStringLiteral("CloudMgr toCloudPath() localPath %1 result %2").arg(logSafe(localPath), logSafe(cloudPath)), ALogMode::warning);
    return cloudPath;
}

QString cloudPath2PlatformPath(const QString& cloudPath) {
    const QString normalised = ensurePath(cloudPath);
    const QString* root = rootOf(normalised, cloudRootPaths(), QLatin1Char('/'));
    if (!root) throw SyncException(ErrorCode::PATH_ILLEGAL, normalised);
    // Must run before the separators are replaced, since afterwards a "\" inside a name could not
    // be told from a separator.
    checkSegments(normalised);
    // "/DOCUMENT/Document/x/y.pdf" matches index 0, so "Document" and "/x/y.pdf" join and end as
    // "Document\x\y.pdf".
    QString rest = localRootNames().at(cloudRootPaths().indexOf(*root)) + normalised.mid(root->size());
    rest.replace(QLatin1Char('/'), QLatin1Char('\\'));
    return rest;
}

QString toLocalPath(const QString& cloudPath) { return normalizePath(cloudPath2PlatformPath(cloudPath)); }

}  // namespace iw::file_sync::cloud_paths
