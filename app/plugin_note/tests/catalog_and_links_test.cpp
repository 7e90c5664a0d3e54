// The catalog's queries (titles with their pictures, keywords, five-star pages with their
// thumbnails) and the link list of a page, through the real library.

#include "note_open_fixture.h"

#include <plugin_note/common/global.h>
#include <plugin_note/data/models/link_model.h>
#include <plugin_note/domain/usecases/catalog_usecases.h>
#include <plugin_note/domain/usecases/get_page_link_info_usecase.h>

#include <note_fixture/navigation_notes.h>
#include <note_fixture/paged_note.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

namespace iw::note::test_open {
namespace {

using iw::test::runTask;

// The prefix is replaced once and only at the start, so a second one inside the path survives. It
// must also end at a slash or at the end of the path: /sdcardx is left alone, while /sdcard by
// itself becomes the root without a trailing slash.
TEST(LinkPaths, OnlyALeadingTabletFolderBecomesTheNotesRoot) {
    const QString root = QStringLiteral("/home/u/Notes");
    const std::pair<const char*, QString> rows[] = {
        {"/storage/emulated/0/Note/a.note", root + QStringLiteral("/Note/a.note")},
        {"/sdcard/x.pdf", root + QStringLiteral("/x.pdf")},
        {"/storage/emulated/0/a/storage/emulated/0/b.note", root + QStringLiteral("/a/storage/emulated/0/b.note")},
        {"/sdcard", root},
        {"/sdcardx/a.pdf", QStringLiteral("/sdcardx/a.pdf")},
        {"/home/u/x.pdf", QStringLiteral("/home/u/x.pdf")},
        {"D:/x.pdf", QStringLiteral("D:/x.pdf")},
    };
    for (const auto& [path, expected] : rows) EXPECT_EQ(mapTabletPath(QString::fromUtf8(path), root), expected) << path;
}

// The hash has to leave out the index as well, or equal links would land in different buckets of a
// QSet. The type does count towards equality.
TEST(LinkEntities, TwoLinksDifferingOnlyInTheirIndexAreEqual) {
    LinkEntity a;
    a.rect = {1, 2, 3, 4};
    a.filePath = QStringLiteral("x");
    LinkEntity b = a;
    b.index = 9;
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));
    b.type = LinkEntity::webAddress;
    EXPECT_NE(a, b);
}

class CatalogTest : public NoteOpenTest {
protected:
    // Writes to the same path each time, so a second plan in one test replaces the first note.
    void writePaged(const test::PagedNotePlan& plan) {
        note = path("paged.note");
        test::buildPagedNote(plan).file.writeFile(note.toStdString());
    }
    QString note;
    // Ends with a slash because the tests append folder names directly.
    QString data = path("data") + QLatin1Char('/');
};

TEST_F(CatalogTest, TitlePicturesAreWrittenOnceAndATitleWithoutOneIsLeftOut) {
    test::PagedNotePlan plan;
    plan.pages.resize(3);
    // The plan counts from 0 and the entities from 1, so pages[2] is page 3. Its two titles have
    // no bitmap; page 2 has one title with a picture.
    plan.pages[2].titles = 2;
    plan.pages[2].titleBitmaps = false;
    plan.pages[1].titles = 1;
    writePaged(plan);
    const QString pngDir = data + QStringLiteral("title_png/");
    const QList<TitleEntity> titles = runTask(GetTitleListUseCase(repository).call({note, pngDir}));
    for (const TitleEntity& title : titles) {
        EXPECT_EQ(title.bitmapName, QStringLiteral("title_%1_%2_%3.png").arg(title.page).arg(title.y).arg(title.x));
        EXPECT_EQ(title.pngPath, pngDir + title.bitmapName);
        EXPECT_GT(QFile(title.pngPath).size(), 0);
    }
    ASSERT_EQ(titles.size(), 1) << "page 3's titles have no picture to write";
    EXPECT_EQ(titles.first().page, 2);
    // The count after the first run is the baseline. The second run adds 2, one for each of page
    // 3's titles without a picture, while page 2's file is already there and is not asked for
    // again.
    const int asked = libraryCalls["generateNoteTitlePngForPC"];
    EXPECT_EQ(runTask(GetTitleListUseCase(repository).call({note, pngDir})), titles);
    EXPECT_EQ(libraryCalls["generateNoteTitlePngForPC"], asked + 2) << "only the pictures still missing are asked for";

    test::PagedNotePlan bare;
    bare.pages.resize(2);
    writePaged(bare);
    const QString otherDir = data + QStringLiteral("other_png/");
    EXPECT_TRUE(runTask(GetTitleListUseCase(repository).call({note, otherDir})).isEmpty());
    // With no titles to write, not even the folder is created.
    EXPECT_FALSE(QDir(otherDir).exists());
}

TEST_F(CatalogTest, KeywordsAndFiveStarPagesWithTheirThumbnails) {
    test::PagedNotePlan plan;
    plan.pages.resize(4);
    plan.pages[0].keywords = {"wren"};
    plan.pages[2].keywords = {"kestrel", "heron"};
    plan.pages[1].fiveStar = true;
    plan.pages[3].fiveStar = true;
    writePaged(plan);
    const QList<KeyWordEntity> keywords = runTask(GetKeyWordListUseCase(repository).call(note));
    // One keyword from page 1 and two from page 3, in page order.
    ASSERT_EQ(keywords.size(), 3);
    EXPECT_EQ(keywords[0].keyword, QStringLiteral("wren"));
    EXPECT_EQ(keywords[0].page, 1);
    EXPECT_EQ(keywords[2].page, 3);

    const QString thumbs = data + QStringLiteral("thumbnails/");
    QDir().mkpath(thumbs);
    // A thumbnail for page 2 that is no real image. Were the page rendered again, these bytes
    // would be replaced and the MD5 of "old" below would no longer match.
    QFile kept(thumbs + QStringLiteral("2.png"));
    ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
    kept.write("old");
    kept.close();
    const QList<FiveStarEntity> stars = runTask(GetFiveStarListUseCase(repository).call({note, thumbs}));
    ASSERT_EQ(stars.size(), 2);
    EXPECT_EQ(stars[0].page, 2);
    EXPECT_EQ(stars[0].pngMD5, QString::fromLatin1(QCryptographicHash::hash("old", QCryptographicHash::Md5).toHex()));
    EXPECT_EQ(stars[1].iconPath, thumbs + QStringLiteral("4.png"));
    // Pages 2 and 4 have stars, but page 2 already has its file, so a single size is recorded.
    EXPECT_EQ(source->thumbnailSizes, QList<QSize>{QSize(257, 342)}) << "only page 4 was rendered";

    test::PagedNotePlan plain;
    plain.pages.resize(1);
    writePaged(plain);
    const QString none = data + QStringLiteral("none/");
    EXPECT_TRUE(runTask(GetFiveStarListUseCase(repository).call({note, none})).isEmpty());
    EXPECT_FALSE(QDir(none).exists());
}

class PageLinksTest : public NoteOpenTest {
protected:
    void SetUp() override {
        NoteOpenTest::SetUp();
        // A global setting, needed here because the tablet path of the link's destination is
        // mapped below this root.
        Global::setNoteRootDir(root);
        nav = path("nav.note");
        test::NavNote plan;
        plan.destinationPath = "/storage/emulated/0/Note/d.note";
        // Of these five boxes the first and the third come back as digest links. K2 and the two
        // texts that are no JSON object yield none.
        plan.page3TextBoxes = {{3, R"({"digest_source":"kb","digest_id":"K1","digest_time":"t"})"},
                               {2, R"({"digest_id":"K2"})"},
                               {3, R"({"digest_source":"kb"})"},
                               {4, "none"},
                               {3, "not json"}};
        test::writeNavNote(nav.toStdString(), plan);
    }
    QString root = QStringLiteral("/home/u/Notes");
    QString nav;
};

TEST_F(PageLinksTest, NoteLinksThenDigestLinksThenExternalLinks) {
    const QList<LinkEntity> links = runTask(GetPageLinkInfoUseCase(repository).call({nav, 3}));
    ASSERT_EQ(links.size(), 6);
    // The three arrays are read in columns: two note links, two digest links, then two external
    // ones, which have number 0 and inOut 1.
    const int nums[] = {1, 2, 3, 4, 0, 0};
    const int inOuts[] = {0, 0, 0, 0, 1, 1};
    const int types[] = {0, 4, 6, 6, 4, 4};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(links[i].num, nums[i]) << i;
        EXPECT_EQ(links[i].inOut, inOuts[i]) << i;
        EXPECT_EQ(links[i].type, types[i]) << i;
    }
    EXPECT_EQ(links[0].filePath, root + QStringLiteral("/Note/d.note"));
    EXPECT_EQ(links[0].pageId, QStringLiteral("PD3"));
    EXPECT_EQ(links[2].fileId, QStringLiteral("K1"));
    // The third box has no digest_id, and its link carries the text "null" instead of an empty
    // string.
    EXPECT_EQ(links[3].fileId, QStringLiteral("null"));
    EXPECT_EQ(links[3].index, 2) << "a digest link carries its text box's position";
    EXPECT_EQ(links[4].pageId, QStringLiteral("P2"));
    EXPECT_EQ(links[4].fileId, QStringLiteral("F20261221120000000000abcdefABCDEF"));

    // A failure to read the external links must not cost the others: the same query still returns
    // the first four, unchanged.
    source->failExternalLinks = true;
    const QList<LinkEntity> kept = runTask(GetPageLinkInfoUseCase(repository).call({nav, 3}));
    EXPECT_EQ(kept, links.mid(0, 4));
}

}  // namespace
}  // namespace iw::note::test_open
