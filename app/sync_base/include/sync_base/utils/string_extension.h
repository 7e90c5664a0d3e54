#pragma once
// The sync root hidden in texts shown to the user, and put back in front of relative paths.
// Both read the sync root of SettingsService and throw IwError when none is set.

#include <QString>

namespace iw::sync_base::StringExtension {

// The text with the root and one separator after it cut from its front; a text that does not
// start inside the root (at a separator) is returned unchanged.
QString removeRootPrefix(const QString& text, const QString& root);
QString removeAbsoluteRootPath(const QString& text);
// A path inside the root as it is; any other joined onto the root (one leading "/" dropped).
QString getAbsoluteRootPath(const QString& path);

}  // namespace iw::sync_base::StringExtension
