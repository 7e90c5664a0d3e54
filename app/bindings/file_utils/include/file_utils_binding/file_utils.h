#pragma once
// File helpers of the plugin bindings.

#include <QString>

namespace iw::bindings::FileUtils {

// Creates an empty file at `path` with its missing parent folders; an existing file is left
// as it is. Throws IwError when the file cannot be created.
void mkFile(const QString& path);

}  // namespace iw::bindings::FileUtils
