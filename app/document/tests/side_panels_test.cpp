// The readers' side-panel controllers and loaders: keyword groups, contents from an outline, the
// PDF contents' scroll target, the annotations of the EPUB reader and of the PDF worker.

#include "paged_reader_fixture.h"

#include "document/doc/epub/controller/epub_mark_controllers.h"
#include "document/doc/epub/epub_page.h"
#include "document/doc/pdf/controller/pdf_mark_controllers.h"
#include "document/doc/reader/outline_walk.h"

#include "note_fixture/paged_note.h"
#include "note_fixture/picture_notes.h"
#include "test_support/run_task.h"

#include "lib_base/guarded_context.h"

#include <mupdf/fitz.h>

#include <deque>

namespace iw::document::test {
namespace {

// Feeds the side-panel controllers and loaders with small made-up data and checks the lists they
// build. The first tests need no document: keywords come from this subclass, and outline entries
// from memory. The others write a book or PDF with its mark file beside it and then load through
// the EPUB reader's logic or the PDF worker, whose messages arrive through a port. Loading there
// waits on time or on the event loop, so those tests move the time on or wait for a condition
// before they compare.
class GroupedKeywords : public MarkKeywordController {
public:
    void load(const QList<KeywordInfo>& keywords) {
        keywords_ = keywords;
        // Runs the task to its end, so the groups are complete when `load` returns.
        iw::test::runTask(thenGroup(fill(), {}));
    }

private:
    QCoro::Task<> fill() {
        for (const KeywordInfo& keyword : keywords_) appendKeyword(keyword);
        // Nothing is awaited here; co_return is what makes this a coroutine with the Task that
        // `thenGroup` takes.
        co_return;
    }
    QList<KeywordInfo> keywords_;
};

QStringList textsOf(const QList<KeywordInfo>& list) {
    QStringList texts;
    for (const KeywordInfo& keyword : list) texts << QStringLiteral("%1@%2").arg(keyword.keyword).arg(keyword.page);
    return texts;
}

TEST(SidePanels, KeywordsGroupByPageAndByTextInCodeUnitOrder) {
    GroupedKeywords panel;
    // Given out of order, with page 2 before page 1, so that the order of the groups has to come
    // from the controller.
    panel.load({{QStringLiteral("b"), 2, 1}, {QStringLiteral("a"), 2, 2}, {QStringLiteral("a"), 1, 3},
                {QStringLiteral("alpha"), 3, 4}, {QStringLiteral("Zeta"), 3, 5}});
    EXPECT_FALSE(panel.isLoading());
    QStringList pages;
    for (const auto& [page, group] : panel.pageGroups()) pages << QString::number(page) + QLatin1Char(':') + textsOf(group).join(',');
    // By code units "Z" (0x5A) comes before "a" (0x61), so Zeta precedes alpha; an order that
    // ignores case would turn them round.
    EXPECT_EQ(pages, (QStringList{"1:a@1", "2:a@2,b@2", "3:Zeta@3,alpha@3"}));
    QStringList texts;
    for (const auto& [text, group] : panel.keywordGroups()) texts << text + QLatin1Char(':') + textsOf(group).join(',');
    EXPECT_EQ(texts, (QStringList{"Zeta:Zeta@3", "a:a@1,a@2", "alpha:alpha@3", "b:b@2"}));
    panel.sortKeywordList(true);
    EXPECT_EQ(panel.keywordList().first().page, 1);
}

// An outline held in memory for the walk; pages come from the entries' own locations.
class Outline {
public:
    fz_outline* entry(const char* title, int page, fz_outline* down = nullptr) {
        // Made with no arguments, the entry starts zeroed, so `next` and `down` are null until
        // they are set.
        fz_outline& made = entries_.emplace_back();
        // MuPDF's field is a plain char pointer. The titles are string literals, so they live long
        // enough but must be neither written to nor freed.
        made.title = const_cast<char*>(title);
        made.page = fz_location{0, page};
        made.down = down;
        return &made;
    }
    // Links the siblings in the order given and returns the first, which stands for the whole
    // level; the last one keeps its null `next`. The list must not be empty, since its first
    // element is read without a check.
    static fz_outline* chain(std::initializer_list<fz_outline*> siblings) {
        fz_outline* previous = nullptr;
        for (fz_outline* sibling : siblings) {
            if (previous) previous->next = sibling;
            previous = sibling;
        }
        return *siblings.begin();
    }

private:
    // A deque, because adding at its end leaves earlier entries where they are; in a vector,
    // growth would break the pointers held by `next`, `down` and the callers.
    std::deque<fz_outline> entries_;
};

QStringList walked(fz_outline* root, TocStyle style) {
    QStringList titles;
    // Both sets are new for each walk, so duplicates found in one outline do not affect the next.
    // The walk holds only pointers to them.
    std::set<TocInfo> records;
    QSet<QString> seen;
    const OutlineWalk walk{.style = style,
                           .pageOf = [](fz_outline* entry) { return entry->page.page; },
                           .append = [&](const TocInfo& entry) { titles << entry.title; },
                           .seenRecords = &records,
                           .seenTitles = &seen};
    walk._loadToc(root, 0);
    return titles;
}

TEST(SidePanels, ContentsWalkTheOutlineWithTheReadersIndentAndDuplicates) {
    Outline tree;
    fz_outline* a2 = tree.entry("A2", 2, tree.entry("A2a", 3));
    // A holds A1 and A2, A2 holds A2a, and B follows A. Parents are listed before their children,
    // with two spaces a level in the indented style: A2a is two levels down and gets four.
    fz_outline* root = Outline::chain({tree.entry("A", 0, Outline::chain({tree.entry("A1", 1), a2})), tree.entry("B", 4)});
    EXPECT_EQ(walked(root, TocStyle::indentedRecords), (QStringList{"A", "  A1", "  A2", "    A2a", "B"}));
    EXPECT_EQ(walked(root, TocStyle::plainTitles), (QStringList{"A", "A1", "A2", "A2a", "B"}));

    Outline same;
    // The pages differ, 0 and 5, so in this style the title alone decides what is a duplicate.
    fz_outline* twice = Outline::chain({same.entry("Part", 0), same.entry("Part", 5)});
    EXPECT_EQ(walked(twice, TocStyle::plainTitles), QStringList{"Part"}) << "the first of two titles";
    Outline intro;
    // Same title and same page, one level apart. The child is dropped although its indent would
    // have made the shown titles differ.
    fz_outline* repeated = intro.entry("Intro", 0, intro.entry("Intro", 0));
    EXPECT_EQ(walked(repeated, TocStyle::indentedRecords), QStringList{"Intro"}) << "a child repeating its parent";
}

TEST_F(PagedReaderTest, TheBooksContentsListEachTitleOnceWithoutIndent) {
    iw::test::EpubBuilder builder;
    // Each chapter fills one page, so a chapter's index is also its page number in the checks
    // below.
    for (const char* title : {"A", "A1", "A2", "A2a", "B", "C"}) builder.chapter(title).paragraph(title);
    builder.contentsEntry("A", 0).contentsEntry("A1", 1, 1).contentsEntry("A2", 2, 1).contentsEntry("A2a", 3, 2);
    builder.contentsEntry("B", 4).contentsEntry("A", 5);  // the same title on another page
    builder.write(folder_.file("contents.epub"));
    epub::EPubLogic& reader = openEpub(file("contents.epub"));
    ASSERT_TRUE(shown(reader));
    epub::EPUBMarkTocController toc;
    // `toc` is passed by reference and filled while the task runs, so it must live until the task
    // has ended. The time is moved on between start and end, as the loading waits on it.
    QCoro::Task<> loading = reader.loadToc(toc);
    advance(1000);
    iw::test::runTask(std::move(loading));
    QStringList titles;
    QList<int> pages;
    for (const TocInfo& entry : toc.tocList()) {
        titles << entry.title;
        pages << entry.page;
    }
    EXPECT_EQ(titles, (QStringList{"A", "A1", "A2", "A2a", "B"}));
    EXPECT_EQ(pages, (QList<int>{0, 1, 2, 3, 4})) << "one page a chapter";
}

TEST(SidePanels, ThePdfContentsScrollToTheFirstEntryAtOrAfterThePage) {
    PDFMarkTocController toc;
    for (int page : {0, 3, 8}) toc.appendToc({QStringLiteral("t"), 0, page});
    EXPECT_EQ(toc.scrollToPage(5), std::nullopt) << "no row measured";
    toc.setItemHeight(48);
    toc.setItemHeight(60);
    EXPECT_EQ(toc.itemHeight(), 48) << "the first measure holds";
    // The first entry at or after page 5 is the one on page 8, in row 2, so the offset is 2 * 48 =
    // 96. Had the second measure replaced the first, it would be 120.
    EXPECT_EQ(toc.scrollToPage(5), std::optional<double>(96));
    EXPECT_EQ(toc.scrollToPage(9), std::nullopt) << "every entry before";
}

TEST_F(PagedReaderTest, TheEpubAnnotationsLoadAfterFiveSecondsOnlyWithAMark) {
    const struct {
        const char* name;
        bool mark;
    } rows[] = {{"marked.epub", true}, {"plain.epub", false}};
    for (const auto& row : rows) {
        const QString path = writeBook(row.name, 2);
        // The mark file is found by name: the book's full path with ".mark" added.
        if (row.mark) iw::test::writeMarkNote(path.toStdString() + ".mark");
        // As the route makes it: the registry calls onReady, which opens the book.
        epub::EPubBinding().dependencies();
        const std::shared_ptr<epub::EPubLogic> logic = DependencyRegistry::instance().find<epub::EPubLogic>();
        epub::EPubLogic& reader = *logic;
        reader.setPath(path);
        ASSERT_TRUE(shown(reader));
        std::shared_ptr<epub::EPUBMarkAnnotationController> panel = epub::EPUBMarkAnnotationController::get();
        settle();
        EXPECT_TRUE(panel->isLoading()) << row.name;
        // 4999 and then 1 more make 5000, so the delay is pinned to the millisecond: still loading
        // just before, free to finish just after.
        advance(4999);
        settle();
        EXPECT_TRUE(panel->isLoading()) << row.name;
        advance(1);
        ASSERT_TRUE(iw::test::waitUntil([&] { return !panel->isLoading(); })) << row.name;
        // The plain book also stops loading, but with both lists empty. Mark pages count from 1.
        EXPECT_EQ(reader.markPages(), row.mark ? QList<int>{1} : QList<int>{}) << "page 2 is empty";
        EXPECT_EQ(reader.pngPathsMap().keys(), row.mark ? QList<int>{1} : QList<int>{});
        DependencyRegistry::instance().remove<epub::EPubLogic>();
        // `panel` still holds the controller here, so the check asks the registry and not whether
        // the object is alive. Removing the reader in each round also gives the next book a new
        // logic.
        EXPECT_FALSE(DependencyRegistry::instance().isRegistered<epub::EPUBMarkAnnotationController>()) << "gone with the reader";
    }
}

// Mark pages as the mark lists them (3, 1, 7), page 1 without ink: the readers keep the inked
// ones in that order, each with its picture.
TEST_F(PagedReaderTest, TheAnnotationsKeepTheMarksInkedPagesInItsOrder) {
    const QString book = writeBook("seven.epub", 2);
    iw::test::PdfBuilder pdf;
    for (int i = 0; i < 7; ++i) pdf.page(595, 842);
    pdf.write(folder_.file("seven.pdf"));
    iw::test::PagedNotePlan plan;
    plan.fileType = "mark";
    plan.pages.resize(7);
    for (const char* name : {"seven.epub.mark", "seven.pdf.mark"})
        iw::test::buildPagedNote(plan).file.writeFile(folder_.file(name));
    // Sets what NoteData answers about marks for both rows: from 3, 1, 7 the empty page 1 drops
    // out and 3, 7 remain.
    NoteData::answerMarksWith(NoteData::MarkAnswers{.pages = {3, 1, 7}, .emptyPages = {1}});
    const struct {
        const char* name;
        // Each row loads in its own way but returns the same pair of lists, so one set of checks
        // serves the reader and the worker.
        std::function<std::pair<QList<int>, QList<int>>()> load;  // markPages, pngPathsMap keys
    } rows[] = {
        {"EPUB reader",
         [&] {
             epub::EPubLogic& reader = openEpub(book);
             EXPECT_TRUE(shown(reader));
             // Started without waiting, because the task sits out its five seconds until the next
             // line moves the time on.
             startDetached(reader.loadMarkAnnotation());
             advance(5000);
             EXPECT_TRUE(iw::test::waitUntil([&] { return reader.pngPathsMap().size() == 2; }));
             return std::pair(reader.markPages(), reader.pngPathsMap().keys());
         }},
        {"PDF worker",
         [&] {
             const QString mark = file("seven.pdf.mark");
             WorkerPort port;
             QList<int> marked, pictured;
             bool ended = false;
             // Connected before the worker starts, so that no message is missed. Page messages are
             // maps told apart by their id; a bare bool closes the run.
             QObject::connect(&port, &WorkerPort::message, [&](const QVariant& value) {
                 const QVariantMap map = value.toMap();
                 if (map.value("id") == QStringLiteral("markPages")) marked << map.value("name").toInt();
                 if (map.value("id") == QStringLiteral("pngPathsMap")) pictured << map.value("index").toInt();
                 ended = value.typeId() == QMetaType::Bool;
             });
             PDFMarkAnnotationController::_loadMarkAnnotationIsolate(
                 {.pages = NoteData().fetchPagesOfMark(mark),
                  .path = file("seven.pdf"),
                  .markPath = mark,
                  .landscapeMap = {},
                  .cacheDir = file("cache"),
                  .fiveStarPages = {}},
                 port.channel());
             EXPECT_TRUE(iw::test::waitUntil([&] { return ended; }));
             return std::pair(marked, pictured);
         }},
    };
    for (const auto& row : rows) {
        const auto [marked, pictured] = row.load();
        EXPECT_EQ(marked, (QList<int>{3, 7})) << row.name;
        EXPECT_EQ(pictured, (QList<int>{3, 7})) << row.name;
    }
}

TEST_F(PagedReaderTest, ThePdfWorkerTellsLandscapePagesBeforeTheirPicturesAndEndsWithTrue) {
    iw::test::PdfBuilder pdf;
    pdf.page(842, 595).page(595, 842);
    pdf.write(folder_.file("wide.pdf"));
    iw::test::writeMarkNote(folder_.file("wide.pdf.mark"));
    const struct {
        const char* name;
        // Keys count pages from 0, so {0, true} says that the first page is landscape. With that
        // known the worker sends no "landscapeMap" message.
        std::map<int, bool> known;
        QStringList ids;
    } rows[] = {
        {"measured here", {}, {"markPages", "landscapeMap", "pngPathsMap", "pngPathsFiveStarMap", "true"}},
        {"already known", {{0, true}}, {"markPages", "pngPathsMap", "pngPathsFiveStarMap", "true"}},
    };
    for (const auto& row : rows) {
        WorkerPort port;
        QVariantList messages;
        QObject::connect(&port, &WorkerPort::message, [&](const QVariant& value) { messages << value; });
        IsolateParams params{.pages = {1, 2},
                             .path = file("wide.pdf"),
                             .markPath = file("wide.pdf.mark"),
                             .landscapeMap = row.known,
                             .cacheDir = file("cache"),
                             .fiveStarPages = {1}};
        PDFMarkAnnotationController::_loadMarkAnnotationIsolate(params, port.channel());
        ASSERT_TRUE(iw::test::waitUntil([&] { return !messages.isEmpty() && messages.last().typeId() == QMetaType::Bool; }));
        QStringList ids;
        // The closing message is no map and has no id, so it is listed as "true" to fit into the
        // same sequence.
        for (const QVariant& message : messages)
            ids << (message.typeId() == QMetaType::Bool ? QStringLiteral("true") : message.toMap().value("id").toString());
        EXPECT_EQ(ids, row.ids) << row.name;
        const QVariantMap first = messages.first().toMap();
        EXPECT_EQ(first.value("name").toString(), QStringLiteral("1")) << "page 2 is empty";
        for (const QVariant& message : messages) {
            const QVariantMap map = message.toMap();
            if (map.value("id") == QStringLiteral("landscapeMap")) {
                // The same page goes by two numbers: 0 in "landscapeMap", which counts from 0, and
                // 1 in "pngPathsMap", which counts as the mark does.
                EXPECT_EQ(map.value("index").toInt(), 0);
                EXPECT_EQ(map.value("name").toString(), QStringLiteral("true"));
            }
            if (map.value("id") == QStringLiteral("pngPathsMap")) {
                EXPECT_EQ(map.value("index").toInt(), 1);
                // The name is the path of the picture, which is loaded to see its real size. This
                // holds in both rows, so a landscape page known beforehand is drawn like one
                // measured by the worker.
                EXPECT_EQ(QImage(map.value("name").toString()).size(), QSize(1872, 1404)) << "landscape";
            }
        }
    }
}

}  // namespace
}  // namespace iw::document::test
