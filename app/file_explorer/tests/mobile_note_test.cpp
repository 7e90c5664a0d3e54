// The file-open service: a path relative to the sync folder opens without being awaited, and
// nothing outside the sync folder opens.

#include "browser_fixture.h"

#include "file_explorer/mobile_note.h"

#include "test_support/wait_until.h"

#include <QTimer>
#include <qcoro/qcorotimer.h>

namespace iw::file_explorer::test {
namespace {

class MobileNoteTest : public BrowserTest {};

TEST_F(MobileNoteTest, OpensInsideTheSyncFolderWithoutWaiting) {
    QStringList opened;
    std::optional<int> lastPage;
    bool closed = false;
    MobileNote service([&](QString path, std::optional<int> page) -> QCoro::Task<> {
        opened << path;
        lastPage = page;
        QTimer shown;
        shown.setSingleShot(true);
        shown.start(std::chrono::milliseconds(200));
        co_await shown;  // the page stays open a while; open() does not wait for it
        closed = true;
    });
    run(service.open("Note/../Note/a.note", 4));
    service.cancelBeforeOpen();
    EXPECT_EQ(opened, QStringList{disk("Note/a.note")});
    EXPECT_EQ(lastPage, 4);
    EXPECT_FALSE(closed);

    for (const char* outside : {"../x.note", "Note/../../x.note", ""}) run(service.open(outside, 1));
    EXPECT_EQ(opened.size(), 1);
    EXPECT_TRUE(iw::test::waitUntil([&] { return closed; }));
}

}  // namespace
}  // namespace iw::file_explorer::test
