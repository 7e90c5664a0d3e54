#pragma once
// The Content-Type of an upload, from the file name's extension. A fixed table, so that the
// signed headers are the same on every machine; every client that uploads reads this one.

#include <QString>

#include <optional>

namespace iw::oss {

// The type of the extension (any letter case), none for an extension the table lacks.
std::optional<QString> knownMimeType(const QString& filePath);
// The type of the extension, or "application/octet-stream".
QString mimeTypeOf(const QString& filePath);

}  // namespace iw::oss
