#pragma once
// The rules for file names: what the file browser refuses (with the translated message), how it
// cleans a refused name, how it numbers a taken one, and which names it hides. The names stay
// within the rules of Windows (150 UTF-8 bytes, reserved device names, nine characters), since
// files travel to tablets and other computers. Lengths are UTF-8 bytes.

#include <QString>

#include <optional>
#include <utility>

namespace iw::file_explorer {

inline constexpr int kMaxNameBytes = 150;
inline const QString kUnnamed = QStringLiteral("unnamed");

// A name's base and its last extension with the dot ("a.pdf.mark": "a.pdf", ".mark"); a
// leading dot starts no extension.
std::pair<QString, QString> splitExtension(const QString& name);
// The UTF-8 length of the text.
int getBytes(const QString& text);
// The translated message that refuses the name, or none for a legal name.
std::optional<QString> getIllegalFileNameMsg(const QString& name);
// False for a reserved device name (any case) and for a name that starts or ends with a blank
// or a tab.
bool isValidWindowsFilename(const QString& name);
// The name made legal: trimmed, the nine characters replaced by "_", a leading "." made "_",
// trailing dots dropped, cut to 150 bytes keeping the extension, "_" after a reserved name,
// "unnamed" for nothing left.
QString sanitizeFileName(const QString& name);
// The name with "(index)" before its extension, its base shortened so the whole fits in 150
// bytes; never half a character at a cut. No index: the name itself.
QString numberedName(const QString& name, std::optional<int> index);
// The base name (lower-cased) is a companion or system file the listing leaves out, or starts
// with ".".
bool fileHidden(const QString& path);

}  // namespace iw::file_explorer
