/*
 * Converts between absolute paths and paths relative to the sync root, which is read from the
 * settings on each call.
 */
#include "sync_base/utils/string_extension.h"

#include "core/iw_error.h"
#include "lib_base/dependency_registry.h"
#include "lib_base/settings_service.h"

namespace iw::sync_base::StringExtension {
namespace {

bool isSeparator(QChar c) { return c == u'/' || c == u'\\'; }

// Throws IwError when the settings service is not registered or its root is missing or empty, so
// callers without a root must catch it.
QString syncRoot() {
    auto& registry = DependencyRegistry::instance();
    const std::optional<QString> root =
        registry.isRegistered<SettingsService>() ? registry.find<SettingsService>()->rootPath() : std::nullopt;
    if (!root || root->isEmpty()) throw IwError(QStringLiteral("the sync root is not set"));
    return *root;
}

}  // namespace

QString removeRootPrefix(const QString& text, const QString& root) {
    // Only a text that starts with the root shortens: "/tmp/r2/x" is not below "/tmp/r", and a
    // root quoted in the middle of a message stays.
    if (root.isEmpty() || !text.startsWith(root)) return text;
    // With root "/tmp/r", "/tmp/r/x" becomes "x" and the root itself becomes an empty text.
    QString rest = text.mid(root.size());
    if (!rest.isEmpty() && !isSeparator(rest.front()) && !isSeparator(root.back())) return text;
    if (!rest.isEmpty() && isSeparator(rest.front())) rest.remove(0, 1);
    return rest;
}

QString removeAbsoluteRootPath(const QString& text) { return removeRootPrefix(text, syncRoot()); }

QString getAbsoluteRootPath(const QString& path) {
    const QString root = syncRoot();
    // A changed text means that the path already starts at the root, so it is returned whole.
    // Otherwise, with root "/tmp/r", both "a/b" and "/a/b" give "/tmp/r/a/b".
    if (removeRootPrefix(path, root) != path) return path;
    const QString relative = path.startsWith(u'/') ? path.mid(1) : path;
    return isSeparator(root.back()) ? root + relative : root + QLatin1Char('/') + relative;
}

}  // namespace iw::sync_base::StringExtension
