// The recognition, catalog, link and page-edit wrappers over the built libnotecore.so, each
// case on a fresh thread, against notes made by the paged-note builder; the handwriting export
// engine is a fake installed per test.

#include "fresh_thread.h"
#include "std_string_text.h"
#include "ink_export_binding/ink_export.h"
#include "native_library/thread_library.h"
#include "note_ffi/note_errors.h"
#include "note_ffi/note_ffi.h"
#include "note_ffi/note_ffi_bindings.h"

#include "note_fixture/paged_note.h"
#include "note_fixture/temp_folder.h"
#include "test_support/log_tail.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>

namespace iw {
namespace {

using test::qs;

// Drives page-level calls of the note library on a fresh thread and compares their answers, or
// what the file then holds, with a four-page note written before the test. The fixture owns that
// note and a pair of counters; a replaceable engine adds to the counters, so a test can tell
// whether recognition got as far as starting it. The library folder and the engine factory are set
// on the test's own thread yet serve the fresh one, so they have to be in place before it starts.
// Page edits need a context first, and later checks build on the page order left by earlier ones.
struct EngineLog {
    std::atomic<int> starts{0};
    std::atomic<int> exports{0};
};

// Answers a canned JIIX document, or throws when asked to.
class FakeEngine : public ink_export::InkExportEngine {
public:
    FakeEngine(EngineLog& log, QString jiix, bool throws) : log_(log), jiix_(std::move(jiix)), throws_(throws) {}
    // The start is counted before the throw, so a start that fails still shows in the counters.
    void myscriptInit(const QString&, const QString&, const QString&, const QString&, double, double) override {
        ++log_.starts;
        if (throws_) throw std::runtime_error("no language pack");
    }
    QString exportTxt(const GetTrailsList&) override {
        ++log_.exports;
        return jiix_;
    }

private:
    // Refers to the fixture's counters, which must outlive the engine; a test can read them
    // whether or not the engine still exists.
    EngineLog& log_;
    QString jiix_;
    bool throws_;
};

class PageCalls : public testing::Test {
protected:
    void SetUp() override {
        setNativeLibraryFolder(QStringLiteral(IW_BIN_DIR));
        test::PagedNotePlan plan;
        plan.pages.resize(4);
        // The plan counts pages from 0 and the library from 1: the keyword is on page 2, the two
        // titles are on page 3 and the star is on page 4.
        plan.pages[1].keywords = {"kestrel"};
        plan.pages[2].titles = 2;
        plan.pages[3].fiveStar = true;
        test::buildPagedNote(plan).file.writeFile(folder.file("paged.note"));
    }
    void TearDown() override {
        // The factory's lambda holds the fixture's address, so it is dropped before the fixture is
        // destroyed.
        ink_export::setEngineFactory({});
        setNativeLibraryFolder({});
    }
    void installEngine(QString jiix, bool throws = false) {
        // The text and the flag are captured by value because the factory runs after this method
        // has returned.
        ink_export::setEngineFactory([this, jiix, throws] { return std::make_unique<FakeEngine>(engine, jiix, throws); });
    }

    test::TempFolder folder;
    // Its initialiser reads folder, so it has to stay declared after it.
    QString note = qs(folder.file("paged.note"));
    EngineLog engine;
};

TEST_F(PageCalls, RecognitionAsksTheEngineOnlyForAMainLayerAndNeverFails) {
    installEngine(QStringLiteral(R"({"type":"Text","label":"hello","elements":[{"type":"Text","label":"hello"}]})"));
    test::onFreshThread([&] {
        EXPECT_EQ(note_ffi::fetchPageId(note, 1), QStringLiteral("P1"));
        EXPECT_EQ(note_ffi::fetchPageRecognStatus(note, QStringLiteral("P9"), 9), -1);
        EXPECT_EQ(note_ffi::fetchPageRecognText(note, QStringLiteral("P1"), 1), QString());
        EXPECT_EQ(note_ffi::fetchFileRecognLanguage(note), QStringLiteral("none"));
        EXPECT_THROW(note_ffi::fetchFileRecognLanguage(QString()), NoteNullResultError);

        // The note has four pages, so page 9 offers nothing to recognise and the empty text comes
        // back without the factory's engine being started.
        EXPECT_EQ(note_ffi::recognizeNoteTrails(note, 9, false, "c", "t", "p", "en_US"), QString());
        EXPECT_EQ(engine.starts, 0) << "a page without a main layer starts no engine";
        // The canned document carries hello twice, at the top and in its one element. A single
        // line comes back because the text is put together from the elements.
        EXPECT_EQ(note_ffi::recognizeNoteTrails(note, 1, false, "c", "t", "p", "en_US"), QStringLiteral("hello\n"));
        EXPECT_EQ(engine.exports, 1);
        EXPECT_EQ(note_ffi::convertRecognizeResultWithText(QString(), note, 1), QString());
    });
}

TEST_F(PageCalls, AFailingEngineGivesTheEmptyTextAndALogLine) {
    // The throw comes from the engine's start, so the canned text is not reached; the exception's
    // message has to turn up in the log behind the call's own prefix.
    installEngine(QString(), true);
    const test::LogTail log;
    const QString text = test::onFreshThread([&] { return note_ffi::recognizeNoteTrails(note, 1, false, "c", "t", "p", "xx"); });
    EXPECT_EQ(text, QString());
    EXPECT_EQ(log.matching(QStringLiteral("recognzeNoteTrails error:no language pack")).size(), 1);
}

TEST_F(PageCalls, CatalogAndLinksComeBackAsOwnedValues) {
    test::onFreshThread([&] {
        note_ffi::createInkWardenNote();
        const QList<KeywordInfo> keywords = note_ffi::getKeywordList(note);
        ASSERT_EQ(keywords.size(), 1);
        EXPECT_EQ(keywords[0].keyword, QStringLiteral("kestrel"));
        EXPECT_EQ(keywords[0].page, 2);
        EXPECT_EQ(note_ffi::getNoteTitleList(note).size(), 2);
        const QList<PageOrienInfo> stars = note_ffi::getFiveStars(note);
        ASSERT_EQ(stars.size(), 1);
        EXPECT_EQ(stars[0].page, 4);
        EXPECT_EQ(note_ffi::getPageLinkNum(note, 1, 0), 0);
        EXPECT_EQ(note_ffi::getLinkInfo(note, 1, 1, 0).status, -1);
        // The page number passed is 1 but the answer is 3, so the id decides where the page is.
        EXPECT_EQ(note_ffi::fetchPageNumPageId(note, QStringLiteral("P3"), 1), 3);
        EXPECT_TRUE(note_ffi::getExternalLinkForExport(note, {}).isEmpty());
        EXPECT_TRUE(note_ffi::getNoteLinkForExport(note, {1, 2}).isEmpty());
        EXPECT_THROW(note_ffi::loadHighlightinfo(qs(folder.file("missing.note"))), NoteNullResultError);
    });
}

TEST_F(PageCalls, PageEditsChangeTheFileAndCheckTheContextFirst) {
    const QString backup = qs(folder.file("paged.note.bak"));
    const QString other = qs(folder.file("other.note"));
    test::onFreshThread([&] {
        // A fresh thread starts without a context, so the refusals have to be checked before one
        // is created below.
        EXPECT_THROW(note_ffi::copyNotePage(note, 1, note, 2), NoteContextUnsetError);
        EXPECT_THROW(note_ffi::operateNotePagesCrossFile(note, {1}, other, 1, "none", "0", 0), NoteContextUnsetError);
        EXPECT_EQ(note_ffi::fetchTotalPageNumOfNote(note), 4) << "nothing was asked of the library";

        note_ffi::createInkWardenNote();
        ASSERT_TRUE(note_ffi::noteBackup(note, backup));
        EXPECT_TRUE(note_ffi::copyNotePage(note, 4, note, 2));
        EXPECT_EQ(note_ffi::fetchTotalPageNumOfNote(note), 5);
        // The copy went in around page 2 and pushed P4 from fourth to fifth place. Moving 5 to 1
        // therefore puts P4 first, and removing page 1 afterwards brings P1 back to the front.
        EXPECT_TRUE(note_ffi::movePage(note, 5, 1));
        EXPECT_EQ(note_ffi::fetchPageId(note, 1), QStringLiteral("P4"));
        EXPECT_TRUE(note_ffi::removePage(note, 1));
        EXPECT_EQ(note_ffi::fetchPageId(note, 1), QStringLiteral("P1"));
        // One page copied in and one removed leave 4 + 1 - 1 = 4 pages, so 9 is out of range; the
        // answer is false, not an exception.
        EXPECT_FALSE(note_ffi::removePage(note, 9));
        note_ffi::resetFileDirtyPages(note);
        EXPECT_TRUE(note_ffi::syncFile(note, backup));
        EXPECT_EQ(note_ffi::fetchTotalPageNumOfNote(backup), 4);

        // Page 3 is listed before page 1, yet P1 is the first page of the new file: the order of
        // the list does not carry over.
        EXPECT_TRUE(note_ffi::operateNotePagesCrossFile(note, {3, 1}, other, 1, "none", "0", 1));
        EXPECT_EQ(note_ffi::fetchTotalPageNumOfNote(other), 2);
        EXPECT_EQ(note_ffi::fetchPageId(other, 1), QStringLiteral("P1"));
    });
}

}  // namespace
}  // namespace iw
