// The export options' text forms and the file manager's fallback without a session bus.

#include "recording_url_launcher.h"

#include <plugin_note/activity/export/export_options.h>
#include <plugin_note/activity/export/file_manager_reveal.h>

#include <gtest/gtest.h>

namespace iw::plugin_note {
namespace {

TEST(ExportOptionsTest, TextFormsNameTheEnumerationAndTheMember) {
    EXPECT_EQ(toString(ExportHandwritingType::original), QStringLiteral("ExportHandwritingType.original"));
    EXPECT_EQ(toString(ExportHandwritingColor::blue), QStringLiteral("ExportHandwritingColor.blue"));
    EXPECT_EQ(toString(ExportHandwritingColor::red), QStringLiteral("ExportHandwritingColor.red"));
    EXPECT_EQ(toString(ExportHandwritingPages::mark), QStringLiteral("ExportHandwritingPages.mark"));
    EXPECT_EQ(toString(ExportDialogType::init), QStringLiteral("ExportDialogType.init"));
    EXPECT_EQ(toString(ExportDialogType::success), QStringLiteral("ExportDialogType.success"));
}

TEST(FileManagerRevealTest, WithoutAFileManagerTheFolderIsOpened) {
    // No session bus in the test's environment: the URL launcher opens the folder.
    const QByteArray bus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus");
    note::test_open::RecordingUrlLauncher launcher;
    DesktopFileManagerReveal reveal;
    reveal.revealFile(QStringLiteral("/exports/report(1).pdf"));
    reveal.revealFolder(QStringLiteral("/exports/png"));
    EXPECT_EQ(launcher.launched, (QStringList{QStringLiteral("file:///exports"), QStringLiteral("file:///exports/png")}));
    qputenv("DBUS_SESSION_BUS_ADDRESS", bus);
}

}  // namespace
}  // namespace iw::plugin_note
