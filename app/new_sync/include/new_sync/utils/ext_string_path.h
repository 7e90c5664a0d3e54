#pragma once
// Tests on cloud folder texts.

#include <QString>

namespace iw::file_sync::ExtStringPath {

// The text is, exactly and with letter case, one of the six cloud root folders without the
// leading "/": "NOTE/MyStyle", "NOTE/Note", "DOCUMENT/Document", "SCREENSHOT", "INBOX", "EXPORT".
bool isRootPath(const QString& text);

}  // namespace iw::file_sync::ExtStringPath
