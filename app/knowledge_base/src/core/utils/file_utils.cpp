/*
 * Tells whether a name is free of nine forbidden characters and does not start with a dot.
 */
#include "knowledge_base/core/utils/file_utils.h"

namespace iw::knowledge_base::file_utils {

bool checkFileName(const QString& name) {
    static const QString forbidden = QStringLiteral("\\/:*?\"<>|");
    if (name.startsWith(u'.')) return false;
    for (const QChar c : name)
        if (forbidden.contains(c)) return false;
    // An empty name gets here too.
    return true;
}

}  // namespace iw::knowledge_base::file_utils
