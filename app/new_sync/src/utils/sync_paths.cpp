#include "new_sync/utils/sync_paths.h"

#include "new_sync/utils/record_path_rules.h"
#include "new_sync/utils/sync_errors.h"

#include "lib_base/dependency_registry.h"
#include "lib_base/settings_service.h"
#include "lib_base/sync_directory/path_rules.h"

#include <QDir>

namespace iw::file_sync {
namespace {

QString diskForm(const QString& recordPath) { return QString(recordPath).replace(u'\\', u'/'); }

}  // namespace

std::optional<QString> rootPathIfSet() {
    auto& registry = DependencyRegistry::instance();
    if (!registry.isRegistered<SettingsService>()) return std::nullopt;
    std::optional<QString> root = registry.find<SettingsService>()->rootPath();
    if (!root || root->isEmpty()) return std::nullopt;
    return root;
}

QString rootPath() {
    std::optional<QString> root = rootPathIfSet();
    if (!root) throw SyncRootNotSetError();
    return *root;
}

const QStringList& localRoots() {
    static const QStringList roots{QStringLiteral("Document"), QStringLiteral("Note"),       QStringLiteral("MyStyle"),
                                   QStringLiteral("EXPORT"),   QStringLiteral("SCREENSHOT"), QStringLiteral("INBOX")};
    return roots;
}

const QStringList& hasMarkFiles() {
    static const QStringList extensions{QStringLiteral(".pdf"), QStringLiteral(".epub"), QStringLiteral(".xps"),
                                        QStringLiteral(".cbz"), QStringLiteral(".fb2")};
    return extensions;
}

bool containerInSelectedDir(const std::optional<QString>& path) {
    if (!path) return true;
    const RecordPathRules& rules = recordPathRules();
    if (rules.isAbsolute(*path)) return false;
    for (const QString& root : localRoots())
        if (rules.equals(*path, root) || rules.isWithin(*path, root)) return true;
    return false;
}

bool isRootSelectedDir(const std::optional<QString>& path) {
    if (!path) return false;
    for (const QString& root : localRoots())
        if (recordPathRules().equals(*path, root)) return true;
    return false;
}

bool pathsEqual(const std::optional<QString>& a, const std::optional<QString>& b) {
    if (!a || !b) return !a && !b;
    return normalizePath(*a) == normalizePath(*b);
}

bool atOrBelow(QStringView path, QStringView folder, QChar separator) {
    if (!path.startsWith(folder)) return false;
    return path.size() == folder.size() || path[folder.size()] == separator;
}

bool equalsIgnoreCase(const QString& a, const QString& b) { return normalizePath(a).toLower() == normalizePath(b).toLower(); }

int countPathSegments(const QString& path) {
    if (path.isEmpty()) return 0;
    return static_cast<int>(path.count(u'\\'));
}

QString ensurePath(const QString& path, bool cloud) {
    if (!cloud) return path;
    QString text = path.startsWith(u'/') ? path : u'/' + path;
    if (text.size() > 1 && text.endsWith(u'/')) text.chop(1);
    return text;
}

std::optional<QString> recordPathBelow(const QString& root, const QString& diskPath) {
    // Lexical, without trimming: names may begin or end with blanks.
    QString base = root;
    while (base.size() > 1 && base.endsWith(u'/')) base.chop(1);
    if (diskPath == base || diskPath == base + u'/') return QString();
    const QString prefix = base == QLatin1String("/") ? base : base + u'/';
    if (!diskPath.startsWith(prefix)) return std::nullopt;
    const QStringList names = diskPath.mid(prefix.size()).split(u'/', Qt::SkipEmptyParts);
    for (const QString& name : names)
        if (name.contains(u'\\') || name == QLatin1String(".") || name == QLatin1String("..")) return std::nullopt;
    return names.join(u'\\');
}

QString relativePath(const QString& path) {
    if (!QDir::isAbsolutePath(path)) return normalizePath(path);
    std::optional<QString> below = recordPathBelow(rootPath(), path);
    if (!below) throw SyncException(ErrorCode::PATH_ILLEGAL, path);
    return normalizePath(*below);
}

QString absolutePath(const QString& path) {
    if (QDir::isAbsolutePath(path)) return path;
    return platformPathRules().join(rootPath(), diskForm(path));
}

QString insideSyncRoot(const QString& path) {
    const PathRules& disk = platformPathRules();
    const QString root = disk.canonical(rootPath());
    const QString target = disk.canonical(root + u'/' + diskForm(path));
    if (!disk.isInside(target, root)) throw SyncException(ErrorCode::PATH_ILLEGAL, path);
    return target;
}

}  // namespace iw::file_sync
