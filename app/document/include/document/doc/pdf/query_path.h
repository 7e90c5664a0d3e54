#pragma once
// The key under which a document's excerpts are stored: its path relative to the sync folder,
// with "/" separators. The sync folder is taken off only as a leading prefix ending at a
// separator; a path outside it stays whole. A leading "\\?\" (long Windows path) goes first.

#include <QString>

namespace iw::document {

QString queryPathOf(const QString& path, const QString& syncRoot);

}  // namespace iw::document
