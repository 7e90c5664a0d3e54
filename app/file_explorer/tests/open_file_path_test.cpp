// Showing a file in the file manager: the reveal first, the holding folder when it refuses, a
// failure when neither can be shown.

#include "browser_fixture.h"

#include "file_explorer/file_browser.h"

#include "test_support/recording_url_launcher.h"

namespace iw::file_explorer::test {
namespace {

TEST_F(BrowserTest, OpenFilePathRevealsElseShowsTheFolder) {
    RecordingReveal reveal;
    iw::test::RecordingUrlLauncher urls;
    file_opener::setFileManagerReveal(&reveal);
    const QString file = disk(QStringLiteral("Document/a b.pdf"));

    run(openFilePath(file));
    EXPECT_EQ(reveal.shown, QStringList{file});
    EXPECT_TRUE(urls.launched.isEmpty());

    reveal.answer = false;
    run(openFilePath(file));
    EXPECT_EQ(urls.launched, QStringList{QUrl::fromLocalFile(disk(QStringLiteral("Document"))).toString()});

    urls.answer = false;
    EXPECT_THROW(run(openFilePath(file)), IwError);
    file_opener::setFileManagerReveal(nullptr);
}

}  // namespace
}  // namespace iw::file_explorer::test
