// The ".note" association in a temporary data folder: the desktop entry and MIME package,
// the same bytes on a second run, a missing update program swallowed.

#include "file_explorer/note_association.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace iw::file_explorer {
namespace {

// Reads back what the association writer left in the data folder as raw bytes, so the second run
// can be compared with the first exactly. A file that cannot be opened reads as empty, which then
// fails the content checks.
QByteArray bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(NoteAssociation, WritesTheEntryAndPackageTheSameEachRun) {
    QTemporaryDir data;
    const QString desktop = data.filePath("applications/inkwarden_tandro.desktop");
    const QString package = data.filePath("mime/packages/inkwarden_tandro-note.xml");
    ASSERT_TRUE(writeNoteAssociation(data.path(), "/opt/ink", "no-such-update-mime-database"));
    const QByteArray entry = bytesOf(desktop), mime = bytesOf(package);
    EXPECT_TRUE(entry.contains("\nExec=\"/opt/ink/inkwarden_tandro\" %f\n")) << entry.toStdString();
    EXPECT_TRUE(entry.contains("\nMimeType=application/x-inkwarden-note;\n"));
    EXPECT_TRUE(mime.contains("<glob pattern=\"*.note\"/>"));
    EXPECT_TRUE(mime.contains("type=\"application/x-inkwarden-note\""));

    ASSERT_TRUE(writeNoteAssociation(data.path(), "/opt/ink", "no-such-update-mime-database"));
    EXPECT_EQ(bytesOf(desktop), entry);
    EXPECT_EQ(bytesOf(package), mime);
}

TEST(NoteAssociation, ExecQuotesTheProgramPath) {
    // With the C++ escapes removed, the folder is /home/a b/$x"q and the expected line holds two
    // backslashes before the $ and two before the quote. Quoting an Exec argument adds one
    // backslash, and the desktop entry's own string escaping doubles it. The space needs nothing
    // beyond the surrounding quotes.
    EXPECT_TRUE(noteDesktopEntry("/home/a b/$x\"q").contains("Exec=\"/home/a b/\\\\$x\\\\\"q/inkwarden_tandro\" %f\n"))
        << noteDesktopEntry("/home/a b/$x\"q").toStdString();
}

}  // namespace
}  // namespace iw::file_explorer
