// The page edits on temp copies of paged notes through the real library: what the library is
// asked, the page order the file ends with, the list entries, and the thumbnail files, also
// when an edit fails half-way.

#include "note_open_fixture.h"

#include <plugin_note/domain/usecases/page_edit_usecases.h>

#include <note_ffi/note_ffi.h>
#include <note_fixture/file_bytes.h>
#include <note_fixture/paged_note.h>

#include <QDir>
#include <QFile>

namespace iw::note::test_open {
namespace {

using iw::test::runTask;

// An unreadable file gives an empty array, so a missing file and an empty one look the same here;
// the tests use isEmpty() to tell that a thumbnail is gone.
QByteArray bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Call openNote() first in a test: it sets note and list, which the helpers below read. The page
// ids come from the file through the library and the page numbers from the list in memory, so a
// test can catch the two drifting apart.
class PageEditsTest : public NoteOpenTest {
protected:
    void SetUp() override {
        NoteOpenTest::SetUp();
        setClock(nullptr);  // the delete's 1 ms pauses run on the system clock
        // The slash belongs to the value, because file names are appended to it directly: dir +
        // "3.png".
        dir = path("thumbnails") + QLatin1Char('/');
        QDir().mkpath(dir);
        backup = path("note.bak");
    }

    // A note of `count` pages "P1" ..., a page list of all of them and their thumbnails.
    void openNote(int count, const QString& name = QStringLiteral("note.note")) {
        note = path(name.toStdString());
        test::PagedNotePlan plan;
        plan.pages.resize(std::size_t(count));
        test::buildPagedNote(plan).file.writeFile(note.toStdString());
        list = std::make_shared<PageList>();
        for (int page = 1; page <= count; ++page) {
            const QString png = dir + QString::number(page) + QStringLiteral(".png");
            EXPECT_TRUE(runTask(repository->generateThumbnails(note, page, png, 257, 342)));
            list->append(std::make_shared<PageInfo>(page, png, 257, 342, QString(), false, 1000));
        }
        // Drops whatever the set-up logged, so a test can compare the whole log with the calls of
        // its own edit.
        source->libraryCalls.clear();
    }
    // Pages are counted from 1 and the ids are read from the file itself, not from the list, so
    // the result shows what an edit really left on disk.
    QStringList pageIds(const QString& file) const {
        QStringList ids;
        for (int page = 1; page <= note_ffi::fetchTotalPageNumOfNote(file); ++page) ids.append(note_ffi::fetchPageId(file, page));
        return ids;
    }
    QList<int> listNumbers() const {
        QList<int> numbers;
        for (const SharedPageInfo& entry : list->entries()) numbers.append(entry->pageNum);
        return numbers;
    }
    // Keyed by page number. Asking for more pages than are left is allowed: a number without a
    // file maps to an empty array.
    QMap<int, QByteArray> thumbnails(int count) const {
        QMap<int, QByteArray> files;
        for (int page = 1; page <= count; ++page) files[page] = bytesOf(dir + QString::number(page) + QStringLiteral(".png"));
        return files;
    }
    // True when every listed entry's thumbnail is a fresh render of its page of the file.
    void expectThumbnailsFresh() {
        // ASSERT leaves this helper only, not the test that called it. It also guards the loop,
        // which would otherwise pass on a list shorter than the file.
        ASSERT_EQ(list->size(), note_ffi::fetchTotalPageNumOfNote(note));
        for (int j = 0; j < list->size(); ++j) {
            const SharedPageInfo entry = list->at(j);
            EXPECT_EQ(entry->pageNum, j + 1);
            const QString fresh = path("fresh.png");
            ASSERT_TRUE(runTask(repository->generateThumbnails(note, entry->pageNum, fresh, 257, 342)));
            EXPECT_EQ(bytesOf(entry->thumbnailPath), bytesOf(fresh)) << "page " << entry->pageNum;
        }
    }
    // Takes a position, not an identity: entry(3) is the third entry at the time of the call.
    // After an edit the same number can give another page.
    SharedPageInfo entry(int page) const { return list->at(page - 1); }

    QString dir;
    QString note;
    QString backup;
    std::shared_ptr<PageList> list;
};

TEST_F(PageEditsTest, DeletingPagesRenumbersTheRestAndRenamesTheirThumbnails) {
    openNote(7);
    const QMap<int, QByteArray> before = thumbnails(7);
    // The pages are handed over in descending order on purpose; the calls expected below are in
    // ascending order.
    const Result<bool> done = runTask(DeletePageThumbnailsUseCase(repository).call({note, {entry(5), entry(3)}, list, backup}));
    ASSERT_TRUE(done.isValue());
    // Removing page 3 moves the old page 5 up to 4, so the second call names 4. Asking for 5 there
    // would take P6.
    EXPECT_EQ(source->libraryCalls, (QStringList{"backupNote", "removePage(3)", "removePage(4)", "syncFile", "resetFileDirtyPages"}));
    EXPECT_EQ(pageIds(note), (QStringList{"P1", "P2", "P4", "P6", "P7"}));
    EXPECT_EQ(listNumbers(), (QList<int>{1, 2, 3, 4, 5}));
    const QMap<int, QByteArray> after = thumbnails(7);
    // The thumbnails follow their pages: P4 was the fourth and is now the third, so 3.png holds
    // the old 4.png; P6 goes from 6 to 4 and P7 from 7 to 5.
    EXPECT_EQ(after[3], before[4]);
    EXPECT_EQ(after[4], before[6]);
    EXPECT_EQ(after[5], before[7]);
    EXPECT_TRUE(after[6].isEmpty());
    EXPECT_TRUE(after[7].isEmpty());
    // The backup ends equal to the edited note, although backupNote is logged before the removals,
    // so it does not hold the state before the delete.
    EXPECT_EQ(bytesOf(backup), bytesOf(note));
}

TEST_F(PageEditsTest, ARepeatedPageNumberRemovesThatPageOnly) {
    openNote(5);
    // If 3 were removed twice, the second removal would take P4, which has moved up to position 3
    // by then.
    EXPECT_TRUE(runTask(DeletePagesUsecase(repository).call({note, {3, 3}, backup})));
    EXPECT_EQ(pageIds(note), (QStringList{"P1", "P2", "P4", "P5"}));
}

TEST_F(PageEditsTest, ARemovalTheLibraryRefusesFailsTheDeleteAndLeavesListAndThumbnailsAsTheFile) {
    openNote(7);
    // The second removal is answered with false. nullopt leaves the answer to the real library, as
    // the missing P3 below shows.
    source->removeAnswer = [](int call) { return call == 2 ? std::optional<bool>(false) : std::nullopt; };
    const Result<bool> done = runTask(DeletePageThumbnailsUseCase(repository).call({note, {entry(3), entry(5)}, list, backup}));
    ASSERT_TRUE(done.isFailure());
    EXPECT_EQ(done.failureRef().message(), QStringLiteral("笔记库删除页面失败！"));
    // The first removal stays in the file and is not rolled back. P5 is still there, so the list
    // has to end with six entries.
    EXPECT_EQ(pageIds(note), (QStringList{"P1", "P2", "P4", "P5", "P6", "P7"}));
    expectThumbnailsFresh();
}

TEST_F(PageEditsTest, MovingPagesBeforeAPageKeepsTheirOrderAndRendersTheTouchedRange) {
    openNote(8);
    entry(2)->isSelected.setValue(true);
    entry(3)->isSelected.setValue(true);
    // The 5 is an index from 0, so it means P6. The entries are given as 3, 2 but moved in page
    // order.
    ASSERT_TRUE(runTask(MovePagesUseCase(repository).call({note, backup, dir, {entry(3), entry(2)}, 5, list, true})));
    // Both calls are the same because the first takes P2 to position 5 and P3 slides into position
    // 2. The order goes P1 P3 P4 P5 P2 P6, then P1 P4 P5 P2 P3 P6.
    EXPECT_EQ(source->libraryCalls.filter(QStringLiteral("movePage")), (QStringList{"movePage(2, 5)", "movePage(2, 5)"}));
    EXPECT_EQ(pageIds(note), (QStringList{"P1", "P4", "P5", "P2", "P3", "P6", "P7", "P8"}));
    EXPECT_FALSE(list->at(3)->isSelected.value());
    expectThumbnailsFresh();
}

TEST_F(PageEditsTest, MovingAfterAPageAndSkippingASelectedDestination) {
    openNote(8);
    // Index 1 is P2, which is itself among the moved pages. It stays where it is and P7 goes
    // behind it, to position 3, hence a single movePage.
    ASSERT_TRUE(runTask(MovePagesUseCase(repository).call({note, backup, dir, {entry(7), entry(2)}, 1, list, false})));
    EXPECT_EQ(source->libraryCalls.filter(QStringLiteral("movePage")), (QStringList{"movePage(7, 3)"}));
    EXPECT_EQ(pageIds(note), (QStringList{"P1", "P2", "P7", "P3", "P4", "P5", "P6", "P8"}));
    expectThumbnailsFresh();
}

TEST_F(PageEditsTest, AnErrorMidMoveLeavesListAndThumbnailsAsTheFileAndReachesTheCaller) {
    openNote(8);
    int moves = 0;
    libraryCallHook = [&](const QString& operation) {
        // Throws at the second move, with the first already done in the file. The error must come
        // out as an exception, not as a failed Result.
        if (operation == QLatin1String("movePage") && ++moves == 2) throw IwError(QStringLiteral("disk gone"));
    };
    EXPECT_THROW(runTask(MovePagesUseCase(repository).call({note, backup, dir, {entry(2), entry(3)}, 5, list, true})), IwError);
    // The hook refers to the local counter, so it is cleared before the test ends.
    libraryCallHook = {};
    EXPECT_EQ(pageIds(note), (QStringList{"P1", "P3", "P4", "P5", "P2", "P6", "P7", "P8"}));
    expectThumbnailsFresh();
}

TEST_F(PageEditsTest, CopyingAPageBeforeAnotherInsertsItsEntryWithACopyOfItsThumbnail) {
    openNote(10);
    const QByteArray pageFour = bytesOf(entry(4)->thumbnailPath);
    const Result<bool> done = runTask(CopyNotePageUseCase(repository).call({note, dir, {4}, note, 2, 10, true, list}));
    ASSERT_TRUE(done.isValue());
    // Here the destination 2 is a page number from 1: the copy becomes page 2, and P4 moves from
    // index 3 to index 4.
    EXPECT_EQ(source->libraryCalls, QStringList{"copyNotePage(4, 2)"});
    const QStringList ids = pageIds(note);
    ASSERT_EQ(ids.size(), 11);
    // The copy gets an id of its own; two pages with the id P4 would make them indistinguishable
    // by id.
    EXPECT_NE(ids[1], QStringLiteral("P4"));
    EXPECT_EQ(ids[4], QStringLiteral("P4"));
    EXPECT_EQ(listNumbers(), (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    EXPECT_EQ(bytesOf(list->at(1)->thumbnailPath), pageFour);
    EXPECT_EQ(bytesOf(dir + QStringLiteral("5.png")), pageFour);
    expectThumbnailsFresh();

    const Result<bool> refused = runTask(CopyNotePageUseCase(repository).call({note, dir, {4}, note, 0, 11, true, list}));
    ASSERT_TRUE(refused.isFailure());
    EXPECT_EQ(refused.failureRef().message(), QStringLiteral("error:目标页为0,不可复制"));
}

TEST_F(PageEditsTest, ReceivingPagesRebuildsTheListFromTheDestinationPage) {
    const QString other = path("other.note");
    test::PagedNotePlan plan;
    plan.pages.resize(4);
    // Ids starting with S tell the received pages from the note's own P pages.
    for (int i = 0; i < 4; ++i) plan.pages[std::size_t(i)].pageId = "S" + std::to_string(i + 1);
    test::buildPagedNote(plan).file.writeFile(other.toStdString());
    openNote(10);

    ASSERT_TRUE(runTask(ReceivePagesUseCase(repository).call({other, note, backup, dir, {1, 2, 4}, 4, list, 1})));
    const QStringList ids = pageIds(note);
    ASSERT_EQ(ids.size(), 13);
    // Index 4 means before P5: the three pages take indexes 4 to 6 and P5 moves to 7. They keep
    // their ids, which the note did not have yet.
    EXPECT_EQ(ids.mid(4, 3), (QStringList{"S1", "S2", "S4"}));
    EXPECT_EQ(ids[7], QStringLiteral("P5"));
    expectThumbnailsFresh();
    EXPECT_EQ(bytesOf(backup), bytesOf(note));

    ASSERT_TRUE(runTask(ReceivePagesUseCase(repository).call({other, note, backup, dir, {1}, 0, list, 0})));
    // S1 is in the note since the first transfer, so the page received a second time must not
    // carry that id again.
    EXPECT_NE(pageIds(note)[0], QStringLiteral("S1"));
    EXPECT_EQ(list->size(), 14);
}

}  // namespace
}  // namespace iw::note::test_open
