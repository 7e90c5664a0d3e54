// Note previews on a sync world with a recording cover maker: the page the recent files keep,
// the key's parts, the one-hour reuse on the fake clock (modification times set through
// utimensat), names that differ by multiples of 256 code points, and the view. Then the note
// data layer itself making the previews of a real note.

#include "browser_fixture.h"

#include "file_explorer/note_thumbnail.h"
#include "file_explorer/thumbnail_cache.h"

#include "lib_base/database/app_database.h"
#include "lib_base/database/recent_file_dao.h"
#include "lib_base/dependency_registry.h"
#include "native_library/thread_library.h"
#include "note_fixture/paged_note.h"

#include <QImage>

#include <fcntl.h>
#include <sys/stat.h>

namespace iw::file_explorer::test {
namespace {

using namespace std::chrono_literals;

class NoteThumbnailTest : public BrowserTest {
protected:
    void SetUp() override {
        BrowserTest::SetUp();
        setNoteCoverMaker([this](note::FetchNoteCoverParams params) -> QCoro::Task<QString> {
            asked.push_back(params);
            QImage cover(240, params.height, QImage::Format_RGB888);
            cover.fill(Qt::gray);
            co_return cover.save(params.coverPath, "PNG") ? params.coverPath : QString();
        });
    }
    void TearDown() override {
        setNoteCoverMaker({});
        BrowserTest::TearDown();
    }
    db::RecentFileDao dao() const { return DependencyRegistry::instance().find<db::AppDatabase>()->recentFileDao(); }
    std::optional<QString> preview(const QString& relative) { return run(lookupNoteThumbnail(SFile::fromPath(disk(relative)))); }
    // The file's modification time, on the fake clock.
    void madeAgo(const QString& path, std::chrono::minutes ago) {
        // The age counts back from the fake clock, not the system's, and is cut to whole seconds,
        // so the tests stay a full minute away from the one-hour limit on either side.
        const auto when = std::chrono::duration_cast<std::chrono::seconds>((world->clock().now() - ago).time_since_epoch());
        // The first entry is the access time, which is left alone; the second is the modification
        // time.
        const timespec times[2] = {{0, UTIME_OMIT}, {static_cast<time_t>(when.count()), 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
    }

    std::vector<note::FetchNoteCoverParams> asked;
};

TEST_F(NoteThumbnailTest, ThePageKeptInTheRecentFilesAndTheKeyDecideThePreview) {
    write(QStringLiteral("Note/Diary.note"), "note");
    const std::optional<QString> first = preview(QStringLiteral("Note/Diary.note"));
    ASSERT_TRUE(first);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].pageNum, 1) << "without a recent row";
    EXPECT_EQ(asked[0].height, 320);
    EXPECT_EQ(asked[0].notePath, disk(QStringLiteral("Note/Diary.note")));
    EXPECT_TRUE(QFileInfo(*first).path() == thumbnailFolder());
    EXPECT_EQ(QImage(*first).size(), QSize(240, 320));
    EXPECT_EQ(QDir(thumbnailFolder()).entryList(QDir::Files).size(), 1) << "the sibling was renamed into place";

    // The note itself is untouched here; the recent row alone moves the preview from page 1 to
    // page 5.
    run(dao().addLocalRecent(disk(QStringLiteral("Note/Diary.note")), 5));
    const std::optional<QString> atFive = preview(QStringLiteral("Note/Diary.note"));
    ASSERT_TRUE(atFive);
    EXPECT_EQ(asked.back().pageNum, 5);
    EXPECT_NE(*atFive, *first) << "the name changes with the page";

    // The text grows from 4 bytes to 12, so the size alone is enough to change the name, even if
    // both writes fell on the same modification time.
    write(QStringLiteral("Note/Diary.note"), "note, longer");
    const std::optional<QString> grown = preview(QStringLiteral("Note/Diary.note"));
    EXPECT_NE(grown, atFive) << "the name changes with the size and the time";
    EXPECT_EQ(asked.size(), 3u);

    // This ages the preview, not the note. The note's size and time stay as they were, so the path
    // returned is the same at 59 and at 61 minutes, and the count of requests is what tells reuse
    // from remaking.
    madeAgo(*grown, 59min);
    EXPECT_EQ(preview(QStringLiteral("Note/Diary.note")), grown);
    EXPECT_EQ(asked.size(), 3u) << "made 59 minutes ago: reused";
    madeAgo(*grown, 61min);
    EXPECT_EQ(preview(QStringLiteral("Note/Diary.note")), grown);
    EXPECT_EQ(asked.size(), 4u) << "made 61 minutes ago: made again";

    // A note that does not exist gives no preview and never reaches the cover maker.
    EXPECT_EQ(preview(QStringLiteral("Note/missing.note")), std::nullopt);
    EXPECT_EQ(asked.size(), 4u);
}

TEST_F(NoteThumbnailTest, KeysAreTheirUtf8AndTheViewShowsThePreviewOrItsPlaceholder) {
    // The parts are path, page, modification time with milliseconds, and size, joined by hyphens:
    // 20 ms is padded to .020 and the size 42 comes last.
    EXPECT_EQ(noteThumbnailKey(QStringLiteral("/s/a.note"), 3, QDateTime(QDate(2024, 3, 5), QTime(9, 7, 1, 20)), 42),
              QStringLiteral("/s/a.note-3-2024-03-05 09:07:01.020-42"));
    // The names are U+4E00 and U+4F00, exactly 0x100 apart. Cut to one byte per character both
    // would be 00, while in UTF-8 they are E4 B8 80 and E4 BC 80.
    write(QStringLiteral("Note/一.note"), "n");
    write(QStringLiteral("Note/伀.note"), "n");
    const std::optional<QString> first = preview(QStringLiteral("Note/一.note"));
    const std::optional<QString> second = preview(QStringLiteral("Note/伀.note"));
    ASSERT_TRUE(first && second);
    EXPECT_NE(*first, *second) << "U+4E00 and U+4F00 share their low bytes, not their UTF-8";

    write(QStringLiteral("Note/refused.note"), "n");
    for (const bool refused : {false, true}) {
        // An empty path is the maker's way of saying that no cover was made. The refused pass uses
        // a note of its own, so no preview made earlier in this test can stand in for it.
        if (refused) setNoteCoverMaker([](note::FetchNoteCoverParams) -> QCoro::Task<QString> { co_return QString(); });
        auto* placeholder = new QWidget;
        NoteThumbnailWidget view(SFile::fromPath(disk(refused ? QStringLiteral("Note/refused.note") : QStringLiteral("Note/一.note"))),
                                 placeholder);
        view.resize(120, 160);
        view.show();
        ASSERT_TRUE(settleUntil([&] { return !view.isLoading(); }));
        EXPECT_EQ(placeholder->isVisible(), refused);
    }
}

// The note library renders the page the recent files keep: page 5 of a note whose pages differ.
TEST_F(NoteThumbnailTest, TheDataLayerRendersTheRecentPageOfARealNote) {
    setNativeLibraryFolder(QStringLiteral(IW_BIN_DIR));
    // Clearing the maker that SetUp installed hands the work to the note data layer, which needs
    // the native library folder set above.
    setNoteCoverMaker({});
    iw::test::PagedNotePlan plan;
    plan.pages.resize(6);
    // Index 4 is page 5, as page numbers start at 1. Its 12 strokes make it differ from page 1.
    plan.pages[4].strokes = 12;
    const QString note = disk(QStringLiteral("Note/Pages.note"));
    QDir().mkpath(QFileInfo(note).path());
    iw::test::buildPagedNote(plan).file.writeFile(note.toStdString());

    // Taken before the recent row exists, so this is page 1; the row added next turns the second
    // preview to page 5.
    const std::optional<QString> first = preview(QStringLiteral("Note/Pages.note"));
    run(dao().addLocalRecent(note, 5));
    const std::optional<QString> fifth = preview(QStringLiteral("Note/Pages.note"));
    ASSERT_TRUE(first && fifth);
    const QImage one(*first);
    const QImage five(*fifth);
    EXPECT_EQ(one.size(), QSize(240, 320));
    EXPECT_EQ(five.size(), QSize(240, 320));
    // Both images are brought to one format first, so a difference can come from the pixels alone.
    EXPECT_NE(one.convertToFormat(QImage::Format_RGB32), five.convertToFormat(QImage::Format_RGB32)) << "page 5, not page 1";
    setNativeLibraryFolder({});
}

}  // namespace
}  // namespace iw::file_explorer::test
