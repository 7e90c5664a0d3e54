#pragma once
// The Content-Type of an upload, from the file name's extension. A fixed table, so that the
// signed headers are the same on every machine.

#include <QString>

namespace iw::oss {

// The type of the extension (any letter case), or "application/octet-stream".
QString mimeTypeOf(const QString& filePath);

}  // namespace iw::oss
