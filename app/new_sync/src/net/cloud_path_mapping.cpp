#include "new_sync/net/cloud_path_mapping.h"

#include "lib_base/alog.h"
#include "new_sync/utils/sync_errors.h"
#include "new_sync/utils/sync_paths.h"

namespace iw::file_sync::cloud_paths {
namespace {

bool startsWithAny(const QString& text, const QStringList& prefixes) {
    for (const QString& prefix : prefixes)
        if (text.startsWith(prefix)) return true;
    return false;
}

bool isControl(QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f; }

// A segment that would act outside its folder once on disk, or that no disk name can hold.
bool isUnsafeSegment(const QString& segment) {
    if (segment.isEmpty() || segment == QLatin1String(".") || segment == QLatin1String("..")) return true;
    for (const QChar c : segment)
        if (c == QLatin1Char('\\') || isControl(c)) return true;
    return false;
}

// The segments after the leading "/" of a normalised cloud path.
void checkSegments(const QString& normalised) {
    for (const QString& segment : normalised.mid(1).split(QLatin1Char('/')))
        if (isUnsafeSegment(segment)) throw SyncException(ErrorCode::PATH_ILLEGAL, normalised);
}

}  // namespace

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

bool underCloudRoot(const QString& cloudPath) { return startsWithAny(cloudPath, cloudRootPaths()); }

QString platformPath2CloudPath(const QString& localPath) {
    ALog(QStringLiteral("CloudMgr platformPath2CloudPath() localPath ") + localPath);
    if (localPath.startsWith(QLatin1Char('/')) || localPath.startsWith(QLatin1Char('\\')) || !startsWithAny(localPath, localRootNames()))
        throw SyncException(ErrorCode::PATH_ILLEGAL, localPath);
    QString prefix = QStringLiteral("/");
    if (localPath.startsWith(QLatin1String("Document"))) prefix = QStringLiteral("/DOCUMENT/");
    else if (localPath.startsWith(QLatin1String("Note")) || localPath.startsWith(QLatin1String("MyStyle"))) prefix = QStringLiteral("/NOTE/");
    QString cloudPath = prefix + localPath;
    cloudPath.replace(QLatin1Char('\\'), QLatin1Char('/'));
    ALog(QStringLiteral("CloudMgr platformPath2CloudPath()") + QString(20, QLatin1Char(' ')) + QStringLiteral("result ") + cloudPath,
         ALogMode::warning);
    return cloudPath;
}

QString toCloudPath(const QString& localPath) {
    const QString cloudPath = platformPath2CloudPath(localPath);
    ALog(QStringLiteral("CloudMgr toCloudPath() localPath %1 result %2").arg(localPath, cloudPath), ALogMode::warning);
    return cloudPath;
}

QString cloudPath2PlatformPath(const QString& cloudPath) {
    const QString normalised = ensurePath(cloudPath);
    if (!underCloudRoot(normalised)) throw SyncException(ErrorCode::PATH_ILLEGAL, normalised);
    checkSegments(normalised);
    QString rest = normalised;
    if (rest.startsWith(QLatin1String("/DOCUMENT"))) rest = rest.mid(9);
    else if (rest.startsWith(QLatin1String("/NOTE"))) rest = rest.mid(5);
    rest = rest.mid(1);
    rest.replace(QLatin1Char('/'), QLatin1Char('\\'));
    return rest;
}

QString toLocalPath(const QString& cloudPath) { return normalizePath(cloudPath2PlatformPath(cloudPath)); }

}  // namespace iw::file_sync::cloud_paths
