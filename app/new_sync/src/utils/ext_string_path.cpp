/*
 * Tells whether a text is one of six fixed root folders, matched whole and by exact case: neither
 * NOTE/Note/a nor note/note is a root.
 */
#include "new_sync/utils/ext_string_path.h"

#include <QStringList>

namespace iw::file_sync::ExtStringPath {

bool isRootPath(const QString& text) {
    static const QStringList roots = {QStringLiteral("NOTE/MyStyle"), QStringLiteral("NOTE/Note"), QStringLiteral("DOCUMENT/Document"),
                                      QStringLiteral("SCREENSHOT"),   QStringLiteral("INBOX"),     QStringLiteral("EXPORT")};
    return roots.contains(text, Qt::CaseSensitive);
}

}  // namespace iw::file_sync::ExtStringPath
