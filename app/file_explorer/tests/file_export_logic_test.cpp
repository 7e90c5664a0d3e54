// The file tab's export controller on a real sync folder: when a batch starts at all, copies
// under free names in the order of the selection, and the failure texts.

#include "browser_fixture.h"

#include "file_explorer/file_texts.h"
#include "file_explorer/pages/export/export_text_utils.h"
#include "file_explorer/pages/export/file_export_logic.h"

#include "lib_base/sync_directory/file_system_ops.h"
#include "lib_base/translation.h"
#include "plugin_note/activity/export/file_dialogs.h"

#include <cerrno>

namespace iw::file_explorer::test {
namespace {

// The folder picker's answers, with the number of times it was asked.
class ScriptedFolderPicker : public plugin_note::FileDialogs {
public:
    QCoro::Task<std::optional<QString>> saveFile(QWidget*, QString, QString, QString) override { co_return std::nullopt; }
    QCoro::Task<std::optional<QString>> folder(QWidget*, QString title) override {
        ++asked;
        lastTitle = title;
        // A copy: QCoro moves the returned value out.
        std::optional<QString> chosen = answer;
        co_return chosen;
    }
    std::optional<QString> answer;
    int asked = 0;
    QString lastTitle;
};

class FileExportLogicTest : public BrowserTest {
protected:
    void SetUp() override {
        BrowserTest::SetUp();
        plugin_note::setFileDialogs(&picker);
        QDir().mkpath(disk(QStringLiteral("out")));
        picker.answer = disk(QStringLiteral("out"));
    }
    void TearDown() override {
        plugin_note::setFileDialogs(nullptr);
        BrowserTest::TearDown();
    }
    FileEntity local(const QString& relative) const { return FileEntity(EntityKind::localFile, disk(relative)); }

    ScriptedFolderPicker picker;
    FileExportLogic logic{nullptr, nullptr};
};

TEST_F(FileExportLogicTest, NothingStartsBeforeTheSelectionIsClassifiedOrWithThePickerCancelled) {
    write(QStringLiteral("a.txt"));
    run(logic.batchExport({local(QStringLiteral("a.txt"))}));
    EXPECT_EQ(picker.asked, 0);

    logic.exportKind = kindMixed;
    picker.answer = std::nullopt;
    run(logic.batchExport({local(QStringLiteral("a.txt"))}));
    EXPECT_EQ(picker.asked, 1);
    EXPECT_EQ(picker.lastTitle, iw::tr(QStringLiteral("txt_choose_folder")));
    EXPECT_FALSE(logic.exportResult.value().has_value());
    EXPECT_FALSE(logic.exporting.value());
    EXPECT_EQ(names(QStringLiteral("out")), QStringList());
}

TEST_F(FileExportLogicTest, CopiesUnderFreeNamesInSelectionOrder) {
    write(QStringLiteral("b.bin"), "bee");
    write(QStringLiteral("a.txt"), "ay");
    write(QStringLiteral("out/a.txt"), "taken");
    logic.exportKind = kindMixed;
    run(logic.batchExport({local(QStringLiteral("b.bin")), local(QStringLiteral("a.txt"))}));
    ASSERT_TRUE(logic.exportResult.value().has_value());
    EXPECT_EQ(*logic.exportResult.value(),
              (ExportResult{true, disk(QStringLiteral("out/b.bin")) + u'\n' + disk(QStringLiteral("out/a(1).txt"))}));
    EXPECT_EQ(read(QStringLiteral("out/a(1).txt")), QByteArray("ay"));
    EXPECT_EQ(read(QStringLiteral("out/a.txt")), QByteArray("taken"));
    EXPECT_FALSE(logic.exporting.value());

    run(logic.batchExport({local(QStringLiteral("a.txt"))}));
    EXPECT_EQ(logic.exportResult.value()->message, disk(QStringLiteral("out/a(2).txt")));
}

TEST_F(FileExportLogicTest, AFileGoneEndsTheBatchWithItsText) {
    write(QStringLiteral("a.txt"));
    logic.exportKind = kindMixed;
    run(logic.batchExport({local(QStringLiteral("a.txt")), local(QStringLiteral("gone.txt"))}));
    EXPECT_EQ(*logic.exportResult.value(), (ExportResult{false, iw::tr(QStringLiteral("txt_export_error_file_update"))}));
}

TEST_F(FileExportLogicTest, AClosedControllerSetsNoResult) {
    write(QStringLiteral("a.txt"));
    logic.exportKind = kindMixed;
    logic.onClose();
    run(logic.batchExport({local(QStringLiteral("a.txt"))}));
    EXPECT_FALSE(logic.exportResult.value().has_value());
    EXPECT_EQ(names(QStringLiteral("out")), QStringList());
}

TEST(FileExportFailureText, NamesTheErrorAndShortensALongFileName) {
    const QString name = QString(30, u'a') + QString(30, u'z');
    const auto error = std::make_exception_ptr(FileSystemError(FsOp::copy, QStringLiteral("/x/") + name, EACCES));
    const std::optional<QString> text = FileExportLogic::failureText(error);
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(*text, toMessageWithNoPath(error) + QStringLiteral(" \n") + QString(23, u'a') + QStringLiteral("...") + QString(23, u'z'));

    EXPECT_EQ(FileExportLogic::failureText(std::make_exception_ptr(NoteExportException(QStringLiteral("m")))), QStringLiteral("m"));
    EXPECT_EQ(FileExportLogic::failureText(std::make_exception_ptr(CancelException())),
              iw::tr(QStringLiteral("file_explorer_sync_please_retry")));
}

}  // namespace
}  // namespace iw::file_explorer::test
