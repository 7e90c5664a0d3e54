#pragma once
// Names the sync writes into the user's folder: ".mark" companions, conflict copies
// ("_CONFLICT_" and a 17-digit local time), names held under 255 UTF-8 bytes, temporary
// siblings (".tmp_"), and the checks of names made on Windows. Paths here are record paths.

#include <QString>

#include <optional>

namespace iw::file_sync {

// The companion of a document whose lower-cased name ends with a hasMarkFiles extension.
std::optional<QString> getMarkByPdf(const std::optional<QString>& path);
// The document of a name ending with ".mark" (case counts).
std::optional<QString> getPdfByMark(const std::optional<QString>& path);

// The conflict copy's path: a top-level folder keeps its name, otherwise the last segment gets
// generateNewName. Uses iw::clock() in local time.
QString generateNewPath(bool isFile, const QString& path);
// The name with "_CONFLICT_<yyyyMMddHHmmssSSS>" before its extension (two levels for a
// document's ".mark"); an old marker of 17 digits is replaced, not stacked.
QString generateNewName(const QString& name);
// A name of 255 UTF-8 bytes or more becomes its longest whole-character prefix and suffix of at
// most 125 bytes each around "...", so the result is valid UTF-8 under 255 bytes.
QString trimFileNameToFitLength(const QString& name);
// The sibling ".tmp_" + name (shortened to fit) in the path's folder.
QString generateTempPath(const QString& path);
// The UTF-8 form is shorter than 255 bytes.
bool checkFileNameLength(const QString& name);
// Not a reserved device name, no leading blank or tab, no trailing blank, tab or ".".
bool isValidWindowsFilename(const QString& name);
// false for an acceptable name; otherwise throws SyncException ILLEGAL_CHARACTERS with the
// path and the translated text of the first rule broken. Never returns true.
bool hasIllegalCharacters(const QString& name, const QString& path);

}  // namespace iw::file_sync
