/*
 * Turns a local path into one relative to the sync root, written with forward slashes; a path
 * outside the root keeps its full length.
 */
#include "document/doc/pdf/query_path.h"

namespace iw::document {
namespace {

bool isSeparator(QChar c) { return c == QLatin1Char('/') || c == QLatin1Char('\\'); }

}  // namespace

QString queryPathOf(const QString& path, const QString& syncRoot) {
    QString relative = path;
    // This prefix marks extended-length paths on Windows and would keep the root from matching.
    if (relative.startsWith(QLatin1String("\\\\?\\"))) relative.remove(0, 4);
    QString root = syncRoot;
    while (!root.isEmpty() && isSeparator(root.back())) root.chop(1);
    // The separator test stops a root "/a/b" from matching "/a/bc/d", while "/a/b/c.pdf" becomes
    // "c.pdf".
    if (!root.isEmpty() && relative.size() > root.size() && relative.startsWith(root) && isSeparator(relative[root.size()]))
        relative.remove(0, root.size() + 1);
    return relative.replace(QLatin1Char('\\'), QLatin1Char('/'));
}

}  // namespace iw::document
