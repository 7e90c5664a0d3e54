#pragma once
// How the platform compares folder paths. The sync-folder code never compares path texts
// itself: it asks these rules, so a Windows set (case-insensitive, "\" equal to "/", drive
// roots kept as "C:\") can stand beside the Linux one.

#include <QString>

namespace iw {

class PathRules {
public:
    virtual ~PathRules() = default;

    // Surrounding white space removed, "." and ".." resolved lexically, made absolute against
    // the working folder, without a trailing separator unless the path is a root. Empty stays
    // empty.
    virtual QString canonical(const QString& path) const = 0;
    // The canonical forms name the same folder under the platform's comparison.
    virtual bool same(const QString& a, const QString& b) const = 0;
    // inner lies strictly below outer, compared by whole path components.
    virtual bool isInside(const QString& inner, const QString& outer) const = 0;
    // The lexical parent, trailing separators ignored: the text before the last one ("/" for "/x"), "/" for "/" and
    // empty for a bare name.
    virtual QString parent(const QString& path) const = 0;
    // base joined with a relative path of "/"-separated components.
    virtual QString join(const QString& base, const QString& relative) const = 0;
    // The path of a canonical path below the canonical base, relative to it ("/"-separated).
    virtual QString relative(const QString& base, const QString& path) const = 0;
};

// Linux: case-sensitive, only "/" separates ("\" is an ordinary name character).
class LinuxPathRules final : public PathRules {
public:
    QString canonical(const QString& path) const override;
    bool same(const QString& a, const QString& b) const override;
    bool isInside(const QString& inner, const QString& outer) const override;
    QString parent(const QString& path) const override;
    QString join(const QString& base, const QString& relative) const override;
    QString relative(const QString& base, const QString& path) const override;
};

// The rules of the platform the program runs on.
const PathRules& platformPathRules();

}  // namespace iw
