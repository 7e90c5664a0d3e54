/*
 * Holds the fixed names that the sync folder code works with and tells clutter entries from real
 * ones. The lists are built on first use and handed out by reference, so callers share one copy.
 * Paths are compared through the platform's path rules, not as plain strings.
 */
#include "lib_base/sync_directory/sync_directory_layout.h"

#include "lib_base/sync_directory/path_rules.h"

namespace iw {

const QStringList& standardSubdirectories() {
    static const QStringList names{QStringLiteral("Note"),       QStringLiteral("Document"), QStringLiteral("INBOX"),
                                   QStringLiteral("SCREENSHOT"), QStringLiteral("EXPORT"),   QStringLiteral("MyStyle")};
    return names;
}

const QStringList& legacyPartStorageFiles() {
    static const QStringList names{QStringLiteral("partStorage.gs"), QStringLiteral("partStorage.bak")};
    return names;
}

// Entries in the list have to be lower case, because the name is lowered before the lookup:
// "Thumbs.db" becomes "thumbs.db" and matches. A name such as "._photo.png" matches by its prefix
// alone.
bool isIgnorableDirEntry(const QString& name) {
    static const QStringList clutter{QStringLiteral(".ds_store"),      QStringLiteral("thumbs.db"),
                                     QStringLiteral("desktop.ini"),    permissionProbeFileName,
                                     QStringLiteral(".localized"),     QStringLiteral(".spotlight-v100"),
                                     QStringLiteral(".trashes"),       QStringLiteral(".fseventsd"),
                                     QStringLiteral(".temporaryitems")};
    // ASCII-only lower-casing: other letters are part of the name as they are.
    QString lower = name;
    // Adds 32 to the code of A to Z, so 'D' (68) becomes 'd' (100).
    for (QChar& c : lower)
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) c = QChar(c.unicode() + ('a' - 'A'));
    return lower.startsWith(QStringLiteral("._")) || clutter.contains(lower);
}

namespace util {
bool isDefaultSyncPath(const QString& a, const QString& b) { return platformPathRules().same(a, b); }
}  // namespace util

}  // namespace iw
