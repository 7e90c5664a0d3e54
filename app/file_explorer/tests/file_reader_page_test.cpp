// The page of unsupported files: its text, the share action's opener and its refusal, and a
// screenshot.

#include "browser_fixture.h"

#include "file_explorer/file_reader_page.h"

#include "lib_base/translation.h"

namespace iw::file_explorer::test {
namespace {

// The opener is registered as a plain pointer and lives in the fixture, so TearDown takes it out
// again before the fixture and the opener with it are destroyed.
class FileReaderPageTest : public BrowserTest {
protected:
    void SetUp() override {
        BrowserTest::SetUp();
        file_opener::setFileOpener(&opener);
    }
    void TearDown() override {
        file_opener::setFileOpener(nullptr);
        BrowserTest::TearDown();
    }
    RecordingOpener opener;
};

TEST_F(FileReaderPageTest, ShareHandsTheFileOnAndRefusalsToast) {
    FileReaderPage page(disk("Document/a.xyz"));
    page.resize(480, 320);
    page.show();
    // The page and the toast of a refused share use the same text.
    EXPECT_EQ(page.body()->text(), iw::tr("file_explorer_hint_unsupport"));
    const QString folder = QDir::currentPath() + "/screenshots";
    QDir().mkpath(folder);
    EXPECT_TRUE(page.grab().save(folder + "/file_reader_page.png"));

    page.shareAction()->click();
    EXPECT_EQ(opener.opened, QStringList{disk("Document/a.xyz")});
    // A share that works stays silent; only a refusal is reported.
    EXPECT_TRUE(toastTexts().isEmpty());
    // The recorder's answer is changed between the clicks, so the second one takes the refusal
    // path on the same page.
    opener.answer = file_opener::ResultType::noAppToOpen;
    page.shareAction()->click();
    EXPECT_EQ(toastTexts(), QStringList{iw::tr("file_explorer_hint_unsupport")});
}

}  // namespace
}  // namespace iw::file_explorer::test
