// The file container on the real folder watch and the fake clock: no watch for the first
// 500 ms, then every change listed; a shown folder removed and made again is listed afresh
// within a second; any other watch failure shows its text without the path.

#include "browser_fixture.h"

#include "file_explorer/file_container.h"

#include <QLabel>

#include <cerrno>
#include <cstring>

namespace iw::file_explorer::test {
namespace {

using namespace std::chrono_literals;

// Each test starts with the controller rooted at Note and opened on Note/Work, which holds a.txt.
// The container is left to show(), so a test can change the disk or the root before it exists.
// `listed` keeps the names handed to the latest build callback, which makes it the record of what
// the container last asked to have drawn.
class ContainerTest : public BrowserTest {
protected:
    void SetUp() override {
        BrowserTest::SetUp();
        write(QStringLiteral("Note/Work/a.txt"));
        controller = std::make_unique<FileContainerController>();
        // The controller's one wait for the database is over before the container starts.
        run(controller->entityList(disk(QStringLiteral("Note"))));
        controller->changeRootDir(SDirectory::fromPath(disk(QStringLiteral("Note"))));
        controller->openDirectory(SDirectory::fromPath(disk(QStringLiteral("Note/Work"))));
    }
    void TearDown() override {
        // The container was given the controller as a raw pointer, so it has to go first; both go
        // before the base class takes the world down.
        container.reset();
        controller.reset();
        BrowserTest::TearDown();
    }
    void show() {
        container = std::make_unique<FileContainer>(new QLabel(QStringLiteral("logo")), controller.get(),
                                                    [this](std::vector<FileEntity> files, QWidget* shown) -> QWidget* {
                                                        // Names are replaced, not added, so `listed` mirrors
                                                        // one listing. The widget already in use is handed
                                                        // back, and a label is made just for the first call.
                                                        listed.clear();
                                                        for (const FileEntity& file : files) listed << file.name();
                                                        return shown ? shown : new QLabel;
                                                    });
        container->resize(600, 400);
        container->show();
    }
    // The names must match in order and the list view must be the page on show, since the callback
    // may have run while another page is up.
    bool shows(const QStringList& names) { return settleUntil([&] { return listed == names && container->shown() == container->listView(); }); }

    std::unique_ptr<FileContainerController> controller;
    std::unique_ptr<FileContainer> container;
    QStringList listed;
};

TEST_F(ContainerTest, TheWatchStartsAfterHalfASecondAndFollowsTheDisk) {
    show();
    ASSERT_TRUE(shows({QStringLiteral("a.txt")}));
    // The first listing came without the fake clock moving, so it owes nothing to the watch.
    EXPECT_FALSE(container->watchEnabled());
    write(QStringLiteral("Note/Work/b.txt"));
    // Taken after b.txt is on disk, so a listing caused by that file would raise the count.
    const int asked = container->listingsAsked();
    world->clock().advance(499ms);
    // Real time for a watch to tell, had there been one.
    QElapsedTimer waited;
    // The fake clock does not drive the system's file notices, so the event loop runs for 300 ms
    // of real time. The condition is only the elapsed time, and the result is of no interest.
    waited.start();
    settleUntil([&] { return waited.elapsed() > 300; });
    EXPECT_EQ(listed, QStringList{QStringLiteral("a.txt")}) << "no watch in the first 500 ms";
    EXPECT_EQ(container->listingsAsked(), asked);

    // 499 ms + 1 ms reaches the 500 ms limit exactly. b.txt was written before the watch existed,
    // so only a new listing at its start can bring it up; c.txt then tests the watch itself.
    world->clock().advance(1ms);
    EXPECT_TRUE(container->watchEnabled());
    EXPECT_TRUE(shows({QStringLiteral("a.txt"), QStringLiteral("b.txt")})) << "listed again when the watch starts";
    write(QStringLiteral("Note/Work/c.txt"));
    EXPECT_TRUE(shows({QStringLiteral("a.txt"), QStringLiteral("b.txt"), QStringLiteral("c.txt")})) << "the watch follows";
}

TEST_F(ContainerTest, AFolderRemovedAndMadeAgainIsListedAfreshWithinASecond) {
    show();
    world->clock().advance(500ms);
    ASSERT_TRUE(shows({QStringLiteral("a.txt")}));
    // The base for both later checks: unchanged while the folder is away, one higher once it is
    // back.
    const int version = controller->listingVersion();
    ASSERT_TRUE(QDir(disk(QStringLiteral("Note/Work"))).removeRecursively());
    ASSERT_TRUE(settleUntil([&] { return container->missingDirRetryPath().has_value(); })) << "the lost root is a missing folder";
    EXPECT_TRUE(shows({})) << "an empty listing while it is missing";

    world->clock().advance(3s);
    EXPECT_EQ(controller->listingVersion(), version) << "nothing while the folder stays away";
    // Writing the file brings the removed folder back with it, under the same path.
    write(QStringLiteral("Note/Work/new.txt"));
    world->clock().advance(1000ms);
    EXPECT_FALSE(container->missingDirRetryPath().has_value());
    // Exactly one step up: the return of the folder counts once, and the retries during the 3 s
    // before it did not count.
    EXPECT_EQ(controller->listingVersion(), version + 1);
    ASSERT_TRUE(shows({QStringLiteral("new.txt")}));
    write(QStringLiteral("Note/Work/later.txt"));
    EXPECT_TRUE(shows({QStringLiteral("later.txt"), QStringLiteral("new.txt")})) << "a fresh watch follows the new folder";
}

TEST_F(ContainerTest, AnotherWatchFailureShowsItsTextWithoutThePath) {
    write(QStringLiteral("Note/plain.txt"));
    const QString notAFolder = disk(QStringLiteral("Note/plain.txt"));
    // The root is a plain file. Its path exists, so the failure is ENOTDIR and not the ENOENT that
    // would start the wait for a missing folder.
    controller->changeRootDir(SDirectory::fromPath(notAFolder));
    show();
    world->clock().advance(500ms);
    ASSERT_TRUE(settleUntil([&] { return container->errorPage() && container->shown() == container->errorPage(); }));
    const QString text = container->errorPage()->findChild<QLabel*>(QStringLiteral("fileContainerError"))->text();
    // The expected text comes from strerror at run time, so the check holds in whatever language
    // the system answers.
    EXPECT_EQ(text, QString::fromLocal8Bit(std::strerror(ENOTDIR)));
    EXPECT_FALSE(text.contains(notAFolder));
    EXPECT_FALSE(container->missingDirRetryPath().has_value());
}

TEST_F(ContainerTest, OnlyFileSystemFailuresOfAMissingPathAreNotFound) {
    // The parameter is taken by value as `auto`, so make_exception_ptr stores the concrete type,
    // which the check has to tell apart.
    const auto of = [](auto error) { return FileContainer::isPathNotFound(std::make_exception_ptr(error)); };
    EXPECT_TRUE(of(FileSystemError(FsOp::list, QStringLiteral("/x"), ENOENT)));
    EXPECT_FALSE(of(FileSystemError(FsOp::list, QStringLiteral("/x"), ENOTDIR)));
    EXPECT_FALSE(of(FileSystemError(FsOp::list, QStringLiteral("/x"), EACCES)));
    // The message sounds like a missing path, but the type and error code decide, not the words.
    EXPECT_FALSE(of(std::runtime_error("no such file")));
}

}  // namespace
}  // namespace iw::file_explorer::test
