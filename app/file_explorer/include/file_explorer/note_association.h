#pragma once
// The ".note" association of the current user: a desktop entry that opens notes with this
// program and a MIME package that names "*.note", below the user's data folder
// (XDG_DATA_HOME). Files are replaced through a sibling file, and the same program writes the
// same bytes every time.

#include <QString>

namespace iw::file_explorer {

inline constexpr const char* kNoteMimeType = "application/x-inkwarden-note";

// The desktop entry's text for the program in that folder.
QString noteDesktopEntry(const QString& programFolder);
// The MIME package's text.
QString noteMimePackage();

// Writes <dataHome>/applications/inkwarden_tandro.desktop and
// <dataHome>/mime/packages/inkwarden_tandro-note.xml, then runs the MIME database update
// program on <dataHome>/mime; false when a file could not be written. A missing or failing
// update program is logged only.
bool writeNoteAssociation(const QString& dataHome, const QString& programFolder,
                          const QString& mimeUpdater = QStringLiteral("update-mime-database"));

// writeNoteAssociation for this program in the user's data folder; never fails.
void bindWinRegedit();

}  // namespace iw::file_explorer
