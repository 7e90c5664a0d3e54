#pragma once
// File helpers of the plugin bindings.

#include <QString>

namespace iw::bindings::FileUtils {

// Creates an empty file at `path` with its missing parent folders; an existing file is left
// as it is. Throws IwError when the file cannot be created.
void mkFile(const QString& path);

// Creates the folder with its missing parents, unless a file exists at `path` (then nothing).
// Throws IwError when the folder cannot be created.
void mkDir(const QString& path);

// True when a file of length above 0 is at `path`; false for an empty path. Logs the debug line
// "isFileExists strFile:<path>" (to the application's log, not the terminal).
bool isFileExists(const QString& path);

}  // namespace iw::bindings::FileUtils
