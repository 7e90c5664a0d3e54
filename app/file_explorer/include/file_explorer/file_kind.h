#pragma once
// Which viewer a file goes to, by its name's extension (letter case ignored).

#include <QString>

namespace iw::file_explorer {

enum class FileKind { note, image, pdf, other };

FileKind fileKindOf(const QString& path);

}  // namespace iw::file_explorer
