// The file search over a sync world with notes and a mark file from our own note library:
// one table of searches, the time order, and the control of running searches (a second search,
// a type change while a worker is held, a worker that throws, the bound of the pool).

#include "search_fixture.h"
#include "test_support/qt_printers.h"

#include "note_fixture/annotation_blocks.h"

#include <QFile>

#include <atomic>
#include <thread>

namespace iw::file_explorer::test {
namespace {

using namespace std::chrono_literals;

// Runs the file search over the fixture's notes, PDF and mark file, first for what it finds and
// then for how it behaves while workers are busy. A test that wraps a note-library call does so
// before make() builds the search from those calls; it then starts a search and waits until the
// search reports itself idle before reading the hits. Wrapped calls run on worker threads while
// the test thread goes on, so an atomic flag shared with them holds and frees the workers.
class SearchTest : public SearchWorld {
protected:
    SearchLogic& make() {
        logic = std::make_unique<SearchLogic>(calls);
        logic->onReady();
        return *logic;
    }
    // Type and extension are set first because search() starts at once with whatever is selected.
    void start(int type, const QString& query, std::optional<QString> ext = std::nullopt) {
        logic->changeSearchType(type);
        logic->setSelectedExt(std::move(ext));
        logic->search(query);
    }
    bool ends() { return waitFor([&] { return !logic->isSearching(); }); }
    // "relative path:page:keyword", sorted.
    QStringList hits() const {
        QStringList shown;
        // No results yet and an empty result look the same here; a test that must tell them apart
        // asks searchResults() itself.
        for (const SearchResult& hit : logic->searchResults().value_or(std::vector<SearchResult>{})) {
            QString line = hit.file.path().mid(root.size() + 1);
            if (hit.page) line += u':' + QString::number(hit.page);
            if (!hit.keyword.isEmpty()) line += u':' + hit.keyword;
            shown << line;
        }
        // Lines stay in the order of the search's own results. The time-order test depends on
        // that; tests with several hits in no fixed order sort their copy.
        return shown;
    }
    // Holds every keyword call until released.
    void holdKeywords() {
        // The old function is copied into inner before the assignment, so the wrapper does not
        // call itself. The flag is captured as a shared pointer, so a worker still waiting keeps
        // it alive.
        calls.getKeywordList = [inner = calls.getKeywordList, release = release](const QString& path) {
            while (!release->load()) std::this_thread::sleep_for(1ms);
            return inner(path);
        };
    }
};

TEST_F(SearchTest, EachTypeFindsItsRecords) {
    make();
    struct Row {
        int type;
        QString query;
        std::optional<QString> ext;
        QStringList found;
        int searched;
    };
    // The world holds ten files and the mark file is not counted by itself, which gives 9. Keyword
    // and star searches count the three notes and the PDF, 4 in all, including notes that cannot
    // be read. The DOC group takes in docx and dotm, none of which is searched for keywords, hence
    // 0. For stars the query filters by file name: "alp" keeps Alpha.note.
    const Row rows[] = {
        {byName, "", "DOC", {"Document/form.dotm", "Document/letter.docx"}, 9},
        {byName, "", "JPG", {"INBOX/photo.jpeg", "INBOX/scan.jpg"}, 9},
        {byName, "REPORT", {}, {"Document/report.pdf"}, 9},
        {byKeyword, "", {}, {"Document/report.pdf:1:heron", "Note/Alpha.note:1:Kestrel", "Note/Alpha.note:1:wren",
                             "Note/Alpha.note:2:robin"}, 4},
        {byKeyword, "KES", {}, {"Note/Alpha.note:1:Kestrel"}, 4},
        {byKeyword, "", "DOC", {}, 0},
        {byKeyword, "", "PDF", {"Document/report.pdf:1:heron"}, 1},
        {byStar, "", {}, {"Document/report.pdf:3", "Note/Alpha.note:3"}, 4},
        {byStar, "alp", {}, {"Note/Alpha.note:3"}, 4},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(QStringLiteral("%1 \"%2\" %3").arg(row.type).arg(row.query, row.ext.value_or("all")).toStdString());
        // All rows share one search object. Going to another type first makes each row start with
        // a real type change, even when the row before used the same type.
        if (logic->searchType() == row.type) logic->changeSearchType(row.type == byName ? byKeyword : byName);
        start(row.type, row.query, row.ext);
        ASSERT_TRUE(ends());
        // Workers may finish in any order, so the hits are sorted before they are compared.
        QStringList found = hits();
        found.sort();
        EXPECT_EQ(found, row.found);
        EXPECT_EQ(logic->searchedFiles(), row.searched);
    }
}

TEST_F(SearchTest, RecognisedTextAndTextBoxesOfCheckedNotes) {
    iw::test::PagedNotePlan plan;
    plan.fileRecognType = 1;
    plan.pages.resize(3);
    // The page stores recognised text as base64 over JSON, so the label has to be packed the same
    // way.
    const auto recognised = [](const char* label) {
        return iw::test::base64Text(Json{{"type", "Raw Content"}, {"elements", Json::array({{{"type", "Text"}, {"label", label}}})}}.dump());
    };
    plan.pages[0].recognStatus = 1;
    plan.pages[0].recognText = recognised("Morning Meeting");
    plan.pages[1].recognStatus = 2;  // not recognised yet: its text is not read
    plan.pages[1].recognText = recognised("meeting");
    plan.pages[2].recognStatus = 1;
    plan.pages[2].textBoxes = {"Meeting notes", "other"};
    const std::string bytes = iw::test::buildPagedNote(plan).file.bytes();
    write("Note/Minutes.note", QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
    make();
    start(byText, "MEETING");
    ASSERT_TRUE(ends());
    // Page 2 holds a matching text but has status 2, and page 3 has the word only in a text box,
    // so page 1 alone is left.
    ASSERT_EQ(hits(), QStringList{"Note/Minutes.note:1"});
    EXPECT_EQ(logic->searchResults()->front().pageResult->text, "morning meeting");
    EXPECT_EQ(logic->searchedFiles(), 1) << "the notes of recognition type 1 that pass the check";

    start(byTextBox, "meeting");
    ASSERT_TRUE(ends());
    EXPECT_EQ(hits(), QStringList{"Note/Minutes.note:3"});
    // A text box keeps its capitals, while the recognised line above came back in lower case.
    EXPECT_EQ(logic->searchResults()->front().text, "Meeting notes");
    // These are Minutes.note and Alpha.note; the older and the newer note of the fixture do not
    // pass.
    EXPECT_EQ(logic->searchedFiles(), 2) << "every note that passes the check";
}

TEST_F(SearchTest, TimeOrderGoesByTheAccessTime) {
    make();
    const auto touch = [&](const char* relative, QDateTime read, QDateTime modified) {
        QFile file(disk(QString::fromLatin1(relative)));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(read, QFileDevice::FileAccessTime));
        ASSERT_TRUE(file.setFileTime(modified, QFileDevice::FileModificationTime));
    };
    // The two times give opposite orders. By access scan.jpg (2010) precedes photo.jpeg (2020); by
    // modification photo.jpeg (2001) would precede scan.jpg (2022).
    touch("INBOX/photo.jpeg", QDateTime(QDate(2020, 1, 1), QTime()), QDateTime(QDate(2001, 1, 1), QTime()));
    touch("INBOX/scan.jpg", QDateTime(QDate(2010, 1, 1), QTime()), QDateTime(QDate(2022, 1, 1), QTime()));
    start(byName, "", "JPG");
    ASSERT_TRUE(ends());
    logic->toggleOrderType(SortBy::time);
    EXPECT_EQ(hits(), (QStringList{"INBOX/scan.jpg", "INBOX/photo.jpeg"}));
    // Turns the order round on the results already held; no new search is started.
    logic->toggleSort();
    EXPECT_EQ(hits(), (QStringList{"INBOX/photo.jpeg", "INBOX/scan.jpg"}));
}

TEST_F(SearchTest, ASecondSearchWhileOneRunsIsIgnored) {
    // With the workers held, the first search cannot end before the second is asked for. Had the
    // second been taken, the hit would be "wren".
    holdKeywords();
    make();
    start(byKeyword, "kes");
    ASSERT_TRUE(logic->isSearching());
    logic->search("wren");
    release->store(true);
    ASSERT_TRUE(ends());
    QStringList found = hits();
    found.sort();
    EXPECT_EQ(found, QStringList{"Note/Alpha.note:1:Kestrel"});
}

TEST_F(SearchTest, ATypeChangeStopsTheSearchAndItsLateResultsGoNowhere) {
    holdKeywords();
    make();
    start(byKeyword, "");
    ASSERT_TRUE(logic->isSearching());
    logic->changeSearchType(byName);
    // The search counts as stopped at once, although its workers are still waiting on the flag.
    EXPECT_FALSE(logic->isSearching());
    EXPECT_FALSE(logic->searchResults().has_value());
    logic->search("photo");
    // The name search ends while the keyword workers are still held, so it does not wait for them.
    ASSERT_TRUE(ends());
    release->store(true);
    // Time for the held workers to answer into nothing.
    QElapsedTimer waited;
    waited.start();
    // The condition only watches the clock: that nothing arrives cannot be waited for, so late
    // answers get 300 ms to show up.
    waitFor([&] { return waited.elapsed() > 300; });
    EXPECT_EQ(hits(), QStringList{"INBOX/photo.jpeg"});
    EXPECT_FALSE(logic->isSearching());
    // This is the count of the name search alone; late keyword answers would have raised it.
    EXPECT_EQ(logic->searchedFiles(), 9);
}

TEST_F(SearchTest, AThrowingWorkerStillLetsTheSearchEnd) {
    calls.getKeywordList = [inner = calls.getKeywordList](const QString& path) -> QList<KeywordInfo> {
        // Thrown on a worker thread. If the failed file were not counted as finished, the search
        // would go on running and ends() would give up.
        if (path.endsWith("Alpha.note")) throw std::runtime_error("the library gave up");
        return inner(path);
    };
    make();
    start(byKeyword, "");
    ASSERT_TRUE(ends());
    QStringList found = hits();
    found.sort();
    // Alpha.note loses its hits, and those of the other files are kept.
    EXPECT_EQ(found, QStringList{"Document/report.pdf:1:heron"});
}

TEST_F(SearchTest, ThePoolBoundsTheWorkersThatRun) {
    const QByteArray note = noteBytes("IW_FILE_VER_20260016", {{"kestrel"}}, {});
    for (int i = 0; i < 500; ++i) write(QStringLiteral("Note/many/n%1.note").arg(i), note);
    calls.getKeywordList = [inner = calls.getKeywordList](const QString& path) {
        // The pause makes each call last long enough for workers to overlap; otherwise the peak
        // could stay low and the bound would hardly be tested.
        std::this_thread::sleep_for(1ms);
        return inner(path);
    };
    make();
    start(byKeyword, "kestrel");
    ASSERT_TRUE(waitFor([&] { return !logic->isSearching(); }, 200000));
    // The 500 written here and Alpha.note, whose "Kestrel" matches as well. The old and the newer
    // note hold the word too but are not read.
    EXPECT_EQ(logic->searchResults()->size(), 501u);
    EXPECT_LE(logic->noteLib().mostRunning(), NoteLib::poolSize());
    // Shows that the peak was recorded at all, since a counter stuck at 0 would also satisfy the
    // upper bound.
    EXPECT_GE(logic->noteLib().mostRunning(), 1);
}

TEST(SearchGroups, StarsGroupByPageAndKeywordsEachAlone) {
    const FileEntity file = SFile::fromPath("/s/Note/a.note");
    const SearchResult star{.kind = SearchResult::Kind::star, .file = file, .page = 3};
    SearchResult first{.kind = SearchResult::Kind::keyword, .file = file, .page = 3, .keyword = "a", .serial = 1};
    // The copy differs from the first hit in its serial alone, so the serial is what must keep the
    // two groups apart.
    SearchResult second = first;
    second.serial = 2;
    EXPECT_EQ(star.getGroupId(), "/s/Note/a.note_3");
    EXPECT_NE(first.getGroupId(), second.getGroupId()) << "two hits on one page";
}

}  // namespace
}  // namespace iw::file_explorer::test
