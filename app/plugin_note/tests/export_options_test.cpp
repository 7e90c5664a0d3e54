// The export options' text forms.

#include <plugin_note/activity/export/export_options.h>

#include <gtest/gtest.h>

namespace iw::plugin_note {
namespace {

// Pins the exact text toString gives: the enumeration's name, a dot, then the member's name. It
// checks one or two members of each of four enumerations, so renaming a checked member fails here
// until the expected text changes with it.
TEST(ExportOptionsTest, TextFormsNameTheEnumerationAndTheMember) {
    EXPECT_EQ(toString(ExportHandwritingType::original), QStringLiteral("ExportHandwritingType.original"));
    EXPECT_EQ(toString(ExportHandwritingColor::blue), QStringLiteral("ExportHandwritingColor.blue"));
    EXPECT_EQ(toString(ExportHandwritingColor::red), QStringLiteral("ExportHandwritingColor.red"));
    EXPECT_EQ(toString(ExportHandwritingPages::mark), QStringLiteral("ExportHandwritingPages.mark"));
    EXPECT_EQ(toString(ExportDialogType::init), QStringLiteral("ExportDialogType.init"));
    EXPECT_EQ(toString(ExportDialogType::success), QStringLiteral("ExportDialogType.success"));
}

}  // namespace
}  // namespace iw::plugin_note
