/*
 * Shortens a name of more than 50 characters to 49, made of its first 23, three dots and its last
 * 23, so a short extension stays visible.
 */
#include "file_explorer/pages/export/export_text_utils.h"

namespace iw::file_explorer {

QString ellipsizeFileName(const QString& name) {
    if (name.size() <= 50) return name;
    return name.left(23) + QStringLiteral("...") + name.right(23);
}

}  // namespace iw::file_explorer
