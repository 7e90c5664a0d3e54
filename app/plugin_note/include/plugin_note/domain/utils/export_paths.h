#pragma once
// Names of export files: an export never overwrites a file with content.

#include <QString>

namespace iw::note {

// The first of base + extension, base + "(1)" + extension, base + "(2)" + extension, … at which
// no non-empty file lies (an empty file there is written over). Extension includes its ".".
// With first above 0 the search starts at base + "(first)" + extension.
QString freeExportPath(const QString& base, const QString& extension, int first = 0);
// The path itself when no non-empty file lies there, else the first free of
// "<path before its last '.'>(k)" + extension for k = 1, 2, ….
QString freeNumberedPath(const QString& path, const QString& extension);

}  // namespace iw::note
