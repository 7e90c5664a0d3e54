#pragma once
// A page style's picture appended to an open note as a data block: a user's style from its own
// file, a built-in style from the styles folder. Style names come from note files, so only
// "style_" names of letters, digits, "_", "." and "-" (no "..") are looked up, and only inside
// the styles folder after links are resolved; a stored length must fit the style file before
// anything is allocated.

#include "IwProcess/iwprocessglobal/iw_stream.h"

#include <string>

namespace notecore {

// The folder of the built-in styles: "/vendor/etc/notestyle/" (absent on desktop) until set.
const std::string& styleFolder();
void setStyleFolder(std::string folder);

// Appends the style's picture at the file's position as one data block: the content of
// userPath for a "user_" name (a regular file), else the data block of the built-in style file. False after logging;
// a failure closes the file and empties its handle, success leaves it open.
bool writeStyleDataToFile(IwStream& file, const std::string& name, const std::string& userPath,
                          const std::string& unused);

}  // namespace notecore
