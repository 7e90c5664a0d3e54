#pragma once
// Names of export files: an export never overwrites a file with content.

#include <QString>

namespace iw::note {

// The first of base + extension, base + "(1)" + extension, base + "(2)" + extension, … at which
// no non-empty file lies (an empty file there is written over). Extension includes its ".".
QString freeExportPath(const QString& base, const QString& extension);

}  // namespace iw::note
