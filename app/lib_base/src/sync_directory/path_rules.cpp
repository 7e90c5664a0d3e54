/*
 * Works on paths as text and does not resolve links; the one thing read from outside is the
 * current directory, for relative input. same and isInside compare canonical forms, while parent,
 * join and relative take their arguments as they are.
 */
#include "lib_base/sync_directory/path_rules.h"

#include <QDir>
#include <QStringList>

namespace iw {

QString LinuxPathRules::canonical(const QString& path) const {
    const QString trimmed = path.trimmed();
    // Empty stays empty instead of becoming the current directory; isInside relies on this to
    // reject it.
    if (trimmed.isEmpty()) return {};
    const QString absolute = trimmed.startsWith(QLatin1Char('/')) ? trimmed : QDir::currentPath() + QLatin1Char('/') + trimmed;
    QStringList parts;
    for (const QString& part : absolute.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (part == QLatin1String(".")) continue;
        if (part == QLatin1String("..")) {
            // A ".." at the root is dropped: "/a/../../b" gives "/b".
            if (!parts.isEmpty()) parts.removeLast();
            continue;
        }
        parts.append(part);
    }
    return QLatin1Char('/') + parts.join(QLatin1Char('/'));
}

bool LinuxPathRules::same(const QString& a, const QString& b) const { return canonical(a) == canonical(b); }

bool LinuxPathRules::isInside(const QString& inner, const QString& outer) const {
    const QString in = canonical(inner);
    const QString out = canonical(outer);
    if (in.isEmpty() || out.isEmpty() || in == out) return false;
    // The closing slash keeps "/data2" from counting as inside "/data". The root already ends in
    // one.
    const QString prefix = out == QLatin1String("/") ? out : out + QLatin1Char('/');
    return in.startsWith(prefix);
}

QString LinuxPathRules::parent(const QString& path) const {
    QString own = path;
    while (own.size() > 1 && own.endsWith(QLatin1Char('/'))) own.chop(1);
    const qsizetype slash = own.lastIndexOf(QLatin1Char('/'));
    if (slash < 0) return {};
    // "/a/b/" gives "/a", "/a" gives "/", and "/" gives itself.
    return slash == 0 ? QStringLiteral("/") : own.left(slash);
}

QString LinuxPathRules::join(const QString& base, const QString& relative) const {
    if (relative.isEmpty()) return base;
    return base.endsWith(QLatin1Char('/')) ? base + relative : base + QLatin1Char('/') + relative;
}

QString LinuxPathRules::relative(const QString& base, const QString& path) const {
    // Only the length of `base` is used, so `path` must lie below it: "/a" and "/a/b/c" give
    // "b/c".
    return path.mid(base.endsWith(QLatin1Char('/')) ? base.size() : base.size() + 1);
}

const PathRules& platformPathRules() {
    static const LinuxPathRules rules;
    return rules;
}

}  // namespace iw
