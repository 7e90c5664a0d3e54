// Clicks on a page's links and the link check over a tree of notes below the notes root,
// through the real library.

#include "note_open_fixture.h"
#include "test_support/recording_url_launcher.h"

#include <plugin_note/common/global.h>
#include <plugin_note/domain/usecases/click_link_usecase.h>
#include <plugin_note/domain/usecases/note_usecase.h>

#include <lib_base/file_open_service_factory.h>
#include <lib_base/translation.h>
#include <note_fixture/navigation_notes.h>

#include <QDir>
#include <QFile>

#include <filesystem>

#include <unistd.h>

namespace iw::note::test_open {
namespace {

using iw::test::runTask;
namespace fs = std::filesystem;

// Notes the path and page of each request and opens nothing, so tests can compare the arguments
// and their order.
struct RecordingOpenService final : IFileOpenService {
    QCoro::Task<> open(const QString& relativePath, int page) override {
        opened.append({relativePath, page});
        co_return;
    }
    void cancelBeforeOpen() override {}
    QList<std::pair<QString, int>> opened;
};

// The rectangle covers the point (10, 10) that click() uses, so a link made here is always hit and
// only its target decides the outcome.
LinkEntity linkOf(int type, QString filePath, QString fileId, QString pageId, int destPageNum) {
    LinkEntity link;
    link.rect = {0, 0, 100, 100};
    link.type = type;
    link.filePath = std::move(filePath);
    link.fileId = std::move(fileId);
    link.pageId = std::move(pageId);
    link.destPageNum = destPageNum;
    link.showText = QStringLiteral("shown");
    return link;
}

class LinkClickTest : public NoteOpenTest {
protected:
    void SetUp() override {
        NoteOpenTest::SetUp();
        root = path("notes");
        Global::setNoteRootDir(root);
        // Two notes share the file id FB, but only Work/B.note has page PB2, so a file id alone
        // doesn't settle which note a page link means.
        note("Here.note", "FHERE", {"PA1", "PA2", "PA3"});
        note("Work/B.note", "FB", {"PB1", "PB2"});
        note("Old/B2.note", "FB", {"PB1"});
        note("Deep/a/b/C.note", "FC", {"PC1"});
        note("Up.NOTE", "FUP", {"PU1"});
        // This folder lies beside the notes root and is reachable from inside it only through the
        // symbolic link. Its note FLINK must therefore not be found.
        const fs::path outside = folder.path() / "outside";
        fs::create_directories(outside);
        test::writeSimpleNote(outside / "L.note", "IW_FILE_VER_20260016", {{"FILE_ID", "FLINK"}}, {{{"PAGEID", "PL1"}}});
        fs::create_directory_symlink(outside, fs::path(root.toStdString()) / "linked");
        write(root + QStringLiteral("/doc.pdf"), "%PDF");
        write(root + QStringLiteral("/empty.pdf"), "");
        write(path("outside/x.pdf"), "%PDF");
        // The factory is shared by the whole process, so TearDown has to take the service out
        // again.
        FileOpenServiceFactory::instance().openService = documents;
    }
    void TearDown() override {
        FileOpenServiceFactory::instance().openService.reset();
        NoteOpenTest::TearDown();
    }
    // Each page id becomes one page in the given order, so its position is its page number: PA3 is
    // page 3 of Here.note.
    void note(const std::string& name, const std::string& fileId, const std::vector<std::string>& pageIds) {
        const fs::path file = fs::path(root.toStdString()) / name;
        fs::create_directories(file.parent_path());
        std::vector<test::NoteFileBuilder::TextItems> pages;
        for (const std::string& id : pageIds) pages.push_back({{"PAGEID", id}});
        test::writeSimpleNote(file, "IW_FILE_VER_20260016", {{"FILE_ID", fileId}}, pages);
    }
    static void write(const QString& file, const QByteArray& bytes) {
        QFile out(file);
        // A failed assertion leaves only this helper, not the test that called it.
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }
    // Clicks at (10, 10) on a page drawn at the origin at scale 1, so view and page coordinates
    // are the same. The click comes from Here.note with file id FHERE.
    Result<ClickLinkResponse> click(const LinkEntity& link) {
        ClickLinkParams params{{link}, QRectF(0, 0, 500, 500), QPointF(10, 10), 1, QStringLiteral("FHERE"),
                               root + QStringLiteral("/Here.note")};
        return runTask(ClickLinkUseCase(repository).call(params));
    }

    QString root;
    std::shared_ptr<RecordingOpenService> documents = std::make_shared<RecordingOpenService>();
    iw::test::RecordingUrlLauncher launcher;
};

TEST(LinkHits, LeftAndTopEdgesHitRightAndBottomMissAndTheEarlierLinkWins) {
    LinkEntity first;
    first.rect = {10, 20, 30, 40};
    first.showText = QStringLiteral("first");
    LinkEntity second = first;
    second.rect = {25, 35, 60, 60};
    second.showText = QStringLiteral("second");
    struct Row {
        QPointF click;  // in the view: the page is drawn at (100, 50) at half its size
        const char* hit;
    };
    // A click is mapped back by taking off (100, 50) and dividing by 0.5. (105, 60) becomes (10,
    // 20), the top left corner of the first link, and hits; (115, 60) becomes (30, 20), on its
    // right edge, and misses. (113, 68) becomes (26, 36), which lies in both links, and the
    // earlier one wins.
    const Row rows[] = {{{105, 60}, "first"}, {{114.9, 69.9}, "first"}, {{115, 60}, "none"}, {{125, 70}, "second"},
                        {{105, 70}, "none"},  {{113, 68}, "first"},     {{104.9, 60}, "none"}};
    for (const Row& row : rows) {
        const ClickLinkParams params{{first, second}, QRectF(100, 50, 702, 936), row.click, 0.5, {}, {}};
        const LinkEntity* hit = ClickLinkUseCase::hitLink(params);
        // A null pointer means that no link was hit.
        EXPECT_EQ(hit ? hit->showText : QStringLiteral("none"), QString::fromLatin1(row.hit)) << row.click.x() << "," << row.click.y();
    }
}

TEST_F(LinkClickTest, NotePagesAndNotesAreFoundByFileIdAndPageId) {
    const QString missing = iw::tr(QStringLiteral("txt_the_link_target_no_exist"));
    struct Row {
        const char* name;
        LinkEntity link;
        QString notePath;  // "" for the missing target
        int page;
    };
    // A stored path is only a hint. If it's gone, or its note lacks the page, the tree is searched
    // for a note with both ids, so PB2 leads to page 2 of Work/B.note even from Old/B2.note. PB9
    // is in neither note and the target counts as missing. With a page id of none or an empty one,
    // the stored page number is kept, such as 7.
    const Row rows[] = {
        {"this note, page by id", linkOf(0, QString(), QStringLiteral("FHERE"), QStringLiteral("PA3"), 1), root + "/Here.note", 3},
        {"this note, page id gone", linkOf(0, QString(), QStringLiteral("FHERE"), QStringLiteral("PX"), 1), QString(), 0},
        {"another note at a wrong path", linkOf(0, root + "/Gone/B.note", QStringLiteral("FB"), QStringLiteral("PB2"), 1),
         root + "/Work/B.note", 2},
        {"the stored note lacks the page", linkOf(0, root + "/Old/B2.note", QStringLiteral("FB"), QStringLiteral("PB2"), 1),
         root + "/Work/B.note", 2},
        {"no note has the page", linkOf(0, root + "/Old/B2.note", QStringLiteral("FB"), QStringLiteral("PB9"), 1), QString(), 0},
        {"whole note, deep, page id none", linkOf(1, QStringLiteral("/storage/x/C.note"), QStringLiteral("FC"), QStringLiteral("none"), 0),
         root + "/Deep/a/b/C.note", 0},
        {"no page id keeps the stored page", linkOf(1, QString(), QStringLiteral("FC"), QString(), 7), root + "/Deep/a/b/C.note", 7},
        {"an upper-case suffix is no note", linkOf(1, QString(), QStringLiteral("FUP"), QStringLiteral("none"), 1), QString(), 0},
        {"a linked folder is not searched", linkOf(1, QString(), QStringLiteral("FLINK"), QStringLiteral("none"), 1), QString(), 0},
    };
    for (const Row& row : rows) {
        // The reads are counted per click, so those of the previous row must go.
        source->fileIdReads.clear();
        const Result<ClickLinkResponse> answer = click(row.link);
        if (row.notePath.isEmpty()) {
            ASSERT_FALSE(answer.isValue()) << row.name;
            EXPECT_EQ(answer.failureRef().message(), missing) << row.name;
            continue;
        }
        ASSERT_TRUE(answer.isValue()) << row.name;
        const ClickLinkResponse& response = answer.valueRef();
        EXPECT_TRUE(response.isClick) << row.name;
        EXPECT_EQ(response.linkFilePath, row.notePath) << row.name;
        EXPECT_EQ(response.destPageNum, row.page) << row.name;
        EXPECT_EQ(response.txt, QStringLiteral("shown")) << row.name;
        // Reading a file id means opening a file, so one click may do it only once per note. The
        // row that starts at Old/B2.note tests this: the search meets that note again after the
        // stored path was tried.
        for (auto read = source->fileIdReads.cbegin(); read != source->fileIdReads.cend(); ++read)
            EXPECT_EQ(read.value(), 1) << row.name << ": " << read.key().toStdString();
    }
}

TEST_F(LinkClickTest, DocumentsOpenOnlyBelowTheRootThroughTheFileOpenService) {
    EXPECT_TRUE(click(linkOf(2, root + "/doc.pdf", {}, {}, 5)).isValue());
    EXPECT_TRUE(click(linkOf(3, root + "/doc.pdf", {}, {}, 0)).isValue());
    // The service gets the path relative to the root. For type 2 the page is counted from 0, so
    // page 5 is passed as 4; the type 3 link with page 0 arrives as 0.
    const QList<std::pair<QString, int>> expected{{QStringLiteral("doc.pdf"), 4}, {QStringLiteral("doc.pdf"), 0}};
    EXPECT_EQ(documents->opened, expected);
    EXPECT_FALSE(click(linkOf(2, QString(), {}, {}, 1)).isValue());
    EXPECT_FALSE(click(linkOf(2, root + "/empty.pdf", {}, {}, 1)).isValue());
    EXPECT_FALSE(click(linkOf(2, path("outside/x.pdf"), {}, {}, 1)).isValue());
    // This path begins with the root as text but climbs out of it, so comparing unresolved
    // prefixes wouldn't be enough to refuse it.
    EXPECT_FALSE(click(linkOf(2, root + "/../outside/x.pdf", {}, {}, 1)).isValue());
    EXPECT_EQ(documents->opened, expected) << "nothing outside the root is opened";
    // Without a service the document exists but can't be opened, and the user gets the same
    // message as for a missing target.
    FileOpenServiceFactory::instance().openService.reset();
    const Result<ClickLinkResponse> standBy = click(linkOf(2, root + "/doc.pdf", {}, {}, 1));
    ASSERT_FALSE(standBy.isValue());
    EXPECT_EQ(standBy.failureRef().message(), iw::tr(QStringLiteral("txt_the_link_target_no_exist")));
}

TEST_F(LinkClickTest, KnowledgeEntriesGoToTheirCallbackAndOtherKindsDoNothing) {
    // The callback is held by the process-wide factory, so it shares ownership of the list and
    // doesn't refer to a local variable.
    auto asked = std::make_shared<QStringList>();
    FileOpenServiceFactory::instance().registerCallback(QStringLiteral("openKnowledgeDetailByUniqueId"),
                                                        [asked](QVariant id) { asked->append(id.toString()); });
    const Result<ClickLinkResponse> knowledge = click(linkOf(6, {}, QStringLiteral("K1"), {}, 0));
    ASSERT_TRUE(knowledge.isValue());
    // The callback has taken over, so the answer is a success that isn't reported as a click for
    // the caller to follow.
    EXPECT_FALSE(knowledge.valueRef().isClick);
    EXPECT_EQ(*asked, QStringList{QStringLiteral("K1")});
    // Kinds without an action succeed, hand back their type and do nothing, even though the path
    // and id here would suit other kinds.
    for (const int kind : {5, -1}) {
        const Result<ClickLinkResponse> nothing = click(linkOf(kind, root + "/doc.pdf", QStringLiteral("K1"), {}, 1));
        ASSERT_TRUE(nothing.isValue()) << kind;
        EXPECT_FALSE(nothing.valueRef().isClick) << kind;
        EXPECT_EQ(nothing.valueRef().type, kind);
    }
    EXPECT_EQ(asked->size(), 1);
    EXPECT_TRUE(documents->opened.isEmpty());
}

TEST_F(LinkClickTest, OnlyWebAddressesWithAHostReachTheBrowser) {
    for (const char* address : {"https://example.org/a?b=1", "http://h/"}) {
        const Result<ClickLinkResponse> answer = click(linkOf(4, QString::fromLatin1(address), {}, {}, 0));
        ASSERT_TRUE(answer.isValue()) << address;
        EXPECT_TRUE(answer.valueRef().isClick) << address;
    }
    // Refused are other schemes, an address without a scheme, and a web scheme with an empty host.
    for (const char* address : {"file:///etc/passwd", "javascript:alert(1)", "smb://h/s", "mailto:a@b.c", "example.org", "https:///x"})
        EXPECT_FALSE(click(linkOf(4, QString::fromLatin1(address), {}, {}, 0)).isValue()) << address;
    // Addresses reach the browser unchanged and in click order, and none of the refused ones is
    // among them.
    EXPECT_EQ(launcher.launched, (QStringList{QStringLiteral("https://example.org/a?b=1"), QStringLiteral("http://h/")}));
}

TEST_F(LinkClickTest, AnUnlistableFolderCountsAsSearched) {
    // Permission bits don't hold root back, so the folder would be listed and the test would prove
    // nothing.
    if (geteuid() == 0) GTEST_SKIP() << "every folder can be listed by root";
    const QString locked = root + QStringLiteral("/Locked");
    QDir().mkpath(locked);
    fs::permissions(locked.toStdString(), fs::perms::none);
    QStringList avoidDir;
    const std::optional<QString> found =
        runTask(note_usecase::fastSearchNote(avoidDir, {}, QStringLiteral("FNONE"), locked, *repository));
    // Restored before the checks, so that the temporary folder can be removed even if they fail.
    fs::permissions(locked.toStdString(), fs::perms::owner_all);
    EXPECT_FALSE(found);
    // The search adds the folder to the caller's list although it couldn't look inside, so a later
    // pass with the same list won't try it again.
    EXPECT_EQ(avoidDir, QStringList{locked});
}

}  // namespace
}  // namespace iw::note::test_open
