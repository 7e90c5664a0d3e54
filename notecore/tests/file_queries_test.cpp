// The file-level query workers, the detached task routine, the link destination gate and the
// text-box parse, in process; the exports themselves are tested through the loaded library
// (dlopen/navigation_exports_test.cpp).

#include "IwProcess/IwDataProcess/iw_data_operation_file.h"
#include "IwProcess/IwDataProcess/trail_shadow_info.h"
#include "IwProcess/iwgenericsfunction/base64.h"
#include "IwProcess/iwprocessglobal/file_identifiers.h"
#include "log_capture/log_capture.h"
#include "morvo_iw/context_registry.h"
#include "morvo_iw/detached_task.h"
#include "note_fixture/annotation_blocks.h"
#include "note_fixture/navigation_notes.h"
#include "note_fixture/note_file_builder.h"
#include "note_fixture/temp_folder.h"
#include "notecore/notecore.h"
#include "system_call_seam.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace notecore {
namespace {

using iw::test::LogCapture;
using iw::test::TempFolder;
using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;

// Members are built in the order they are declared: the folder has to come first because both
// paths are made from it, and the ids have to exist before the constructor body writes them into
// the two notes.
struct Notes {
    TempFolder folder;
    iw::test::NavNote ids{generateFileId(), generateFileId(), ""};
    std::string nav = folder.file("nav.note");
    std::string destination = folder.file("dest.note");

    explicit Notes(std::string destinationPath = "") {
        iw::test::writeDestinationNote(destination, ids.destinationFileId);
        // Without an argument the link in nav.note leads to dest.note. With one it names that path
        // instead, while dest.note is still written and keeps the destination id.
        ids.destinationPath = destinationPath.empty() ? destination : destinationPath;
        iw::test::writeNavNote(nav, ids);
    }
};

// The failure values differ from worker to worker, and some look like real answers: 1 for the last
// operated page, 0 for titles and links. A caller cannot take -1 as the common sign of failure.
TEST(FileQueryWorkers, MissingFileGivesEachFailureValue) {
    TempFolder folder;
    const std::string missing = folder.file("missing.note");
    EXPECT_EQ(fetchFileRecognLanguageFromFeature(missing), "none");
    EXPECT_EQ(fetchFileRecognTypeFromFeature(missing), -1);
    EXPECT_EQ(fetchFinalyOperatePageImpl(missing), 1);
    EXPECT_EQ(fetchTotalPageNumOfNoteImpl(missing), -1);
    EXPECT_EQ(countKeywordIndexItems(missing), -1);
    EXPECT_EQ(countTitleIndexItems(missing), 0);
    EXPECT_EQ(countLinkIndexItems(missing, 0), 0);
    EXPECT_EQ(fetchPageLinkNumImpl(missing, 1, 0), 0);
    EXPECT_THAT(fetchPagesOfMarkImpl(missing), IsEmpty());
}

TEST(FileQueryWorkers, ValuesOfTheNavigationNote) {
    const Notes notes;
    EXPECT_EQ(fetchFileRecognLanguageFromFeature(notes.nav), "de_DE");
    EXPECT_EQ(fetchFileRecognTypeFromFeature(notes.nav), 1);
    EXPECT_EQ(fetchFinalyOperatePageImpl(notes.nav), 3);
    EXPECT_EQ(fetchTotalPageNumOfNoteImpl(notes.nav), 4);
    EXPECT_THAT(fetchPagesOfMarkImpl(notes.nav), ElementsAre(1, 2, 3, 4));
    // The last argument picks the direction: 0 counts outgoing links, 1 incoming ones. Page 3 has
    // two of the first and one of the second.
    EXPECT_EQ(fetchPageLinkNumImpl(notes.nav, 3, 0), 2);
    EXPECT_EQ(fetchPageLinkNumImpl(notes.nav, 3, 1), 1);
}

TEST(FileQueryWorkers, PageLinkCountMatchesFourPageDigits) {
    TempFolder folder;
    iw::test::NoteFileBuilder file;
    file.header("note", "IW_FILE_VER_20260016");
    const std::int32_t link = file.linkBlock(iw::test::linkItems(), "");
    const std::int32_t feature = file.moduleBlock({{"FILE_TYPE", "NOTE"}});
    // The four keys share one link block, so the counts below can come only from the keys. Page 7
    // and page 70 are chosen because a match on the bare digit 7 would also take the two keys of
    // page 70 and give 3 instead of 1.
    file.tail("tail", file.footer({{"FILE_FEATURE", feature},
                                   {iw::test::linkOutKey(7, 1, 1, 1, 1), link},
                                   {iw::test::linkOutKey(70, 1, 1, 1, 1), link},
                                   {iw::test::linkOutKey(70, 2, 1, 1, 1), link},
                                   {iw::test::linkInKey(7, "0001"), link}}));
    const std::string path = folder.file("links.note");
    file.writeFile(path);
    EXPECT_EQ(fetchPageLinkNumImpl(path, 7, 0), 1);
    EXPECT_EQ(fetchPageLinkNumImpl(path, 70, 0), 2);
    EXPECT_EQ(fetchPageLinkNumImpl(path, 7, 1), 1);
}

TEST(DirtyPages, ResetPutsTheFileCounterIntoTheContext) {
    const Notes notes;
    const std::int64_t handle = createInkWardenNote();
    const std::shared_ptr<IwCommon> context = findContext(handle);
    // A value found in neither file, so a reset that stored nothing would show. The same idea sets
    // 5 before the missing file.
    context->dirtyPages = 99;
    resetFileDirtyPages(notes.nav.c_str(), handle);
    EXPECT_EQ(context->dirtyPages, 7);
    // A readable file without the counter stores 0 over the 7 from before, whereas a file that
    // cannot be read leaves the context as it was.
    resetFileDirtyPages(notes.destination.c_str(), handle);
    EXPECT_EQ(context->dirtyPages, 0) << "a file without DIRTY";
    context->dirtyPages = 5;
    resetFileDirtyPages(notes.folder.file("missing.note").c_str(), handle);
    EXPECT_EQ(context->dirtyPages, 5) << "nothing stored";
    freeCommon(handle);
}

// The host's post entry of this process: the texts it got and the thread that posted last.
struct Posts {
    // Guards the texts and the thread id, since posts can come from a detached thread while the
    // test reads them.
    std::mutex mutex;
    std::condition_variable arrived;
    std::vector<std::string> texts;
    std::thread::id thread;
};
// Global because the host entry is a plain function pointer, which has no place to carry an object
// of the test.
Posts posts;

// Copies the text into a string of its own, so nothing here depends on how long the message lives.
// A message of another type adds no text but still records its thread and wakes the waiter.
bool recordText(int64_t, const NotecoreHostMessage* message) {
    const std::lock_guard lock(posts.mutex);
    if (message->type == NOTECORE_HOST_MESSAGE_STRING) posts.texts.emplace_back(message->value.asString);
    posts.thread = std::this_thread::get_id();
    posts.arrived.notify_all();
    return true;
}

// Returns a copy made under the lock, so the caller can compare it without holding the mutex.
std::vector<std::string> postedTexts() {
    const std::lock_guard lock(posts.mutex);
    return posts.texts;
}

// Stands in for the thread starter and turns down each request, which forces the path where no
// thread can be had.
bool refuseThreads(void (*)(void*), void*) { return false; }

TEST(DetachedTask, WithoutAThreadTheFailureIsPostedFromTheCaller) {
    const Notes notes;
    // Static, so the table outlives the test body; the null pair marks its end, as the array
    // carries no count.
    static const NotecoreHostApiEntry entries[] = {
        {NOTECORE_HOST_POST_MESSAGE, reinterpret_cast<void (*)(void)>(&recordText)},
        {nullptr, nullptr},
    };
    const NotecoreHostApi api{NOTECORE_HOST_API_MAJOR, 0, entries};
    ASSERT_EQ(InitHostApiDL(const_cast<NotecoreHostApi*>(&api)), 0);
    // The previous starter is kept and put back straight after the call. The second half of the
    // test needs a real thread and would be refused otherwise.
    const DetachedThreadStarter real = installDetachedThreadStarter(&refuseThreads);
    posts.texts.clear();
    // The call itself answers 0 even though no thread started; the failure travels as a posted
    // empty text. It is posted before the call returns, so no wait is needed here.
    EXPECT_EQ(fetchFileIdAsync(7, notes.nav.c_str()), 0);
    installDetachedThreadStarter(real);
    EXPECT_THAT(postedTexts(), ElementsAre(""));
    EXPECT_EQ(posts.thread, std::this_thread::get_id());

    // A task whose work throws still posts exactly once, its failure reply.
    posts.texts.clear();
    EXPECT_TRUE(startDetachedTask({8, []() -> HostReply { throw std::runtime_error("broken"); }, std::string("failed")}));
    // Held to the end of the test. The checks below therefore read the fields directly:
    // postedTexts() would lock the same mutex a second time from this thread.
    std::unique_lock lock(posts.mutex);
    // The condition is tested before the first wait, so a post that came before this line is not
    // missed. The 30 seconds are a limit for a failing run, not a delay.
    ASSERT_TRUE(posts.arrived.wait_for(lock, std::chrono::seconds(30), [] { return !posts.texts.empty(); }));
    EXPECT_THAT(posts.texts, ElementsAre("failed"));
    EXPECT_NE(posts.thread, std::this_thread::get_id());
}

// Records the paths the adapter opens.
struct OpenLog {
    // Holds the replaced calls. They capture this object's address, so it must stay where it was
    // built and not be copied or moved.
    test::SystemCallSeam seam;
    std::vector<std::string> paths;
    OpenLog() {
        // Notes the path, then passes the call on to the real function, so the code under test
        // sees normal results. The open replacement below does the same, and both write to one
        // list.
        seam.calls().fopen = [this](const char* path, const char* mode) {
            paths.emplace_back(path);
            return std::fopen(path, mode);
        };
        seam.calls().open = [this](const char* path, int flags, mode_t mode) {
            paths.emplace_back(path);
            return ::open(path, flags, mode);
        };
    }
};

// Releases the seven texts of a link, which come from malloc. The struct is passed by reference to
// const and its pointers are not reset, so any check on a text has to come before this call.
void freeLink(const CLinkInfo& link) {
    for (char* text : {link.linkTimestamp, link.filePath, link.fileId, link.pageId, link.fontPath, link.fullText,
                       link.showText})
        std::free(text);
}

TEST(LinkDestination, OnlyALinkIntoANoteReadsItsDestination) {
    const Notes notes;
    // Created after the notes are written, so the fixture's own opening of dest.note is not in the
    // list.
    OpenLog opens;
    // On page 3, link 2 leads to the web and link 1 into a note. The first has no page to look up,
    // so the destination note must stay unopened.
    const CLinkInfo web = loadPageLinkInfo(notes.nav.c_str(), 3, 2, 0);
    EXPECT_EQ(web.newDestPageNum, 0);
    EXPECT_THAT(opens.paths, Not(Contains(notes.destination)));
    freeLink(web);

    const CLinkInfo intoNote = loadPageLinkInfo(notes.nav.c_str(), 3, 1, 0);
    // The page number is found by reading the destination note, which is why the next check
    // expects that file among the opened paths.
    EXPECT_EQ(intoNote.newDestPageNum, 3);
    EXPECT_THAT(opens.paths, Contains(notes.destination));
    freeLink(intoNote);
}

TEST(LinkDestination, AFifoOrAFileOfAnotherNameIsNotRead) {
    TempFolder places;
    const std::string fifo = places.file("x.note");
    // Opening a FIFO for reading blocks until a writer comes, and here none does: a plain open of
    // it would hang the test.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string text = places.file("x.txt");
    // The content is a proper destination note, so the name ending in .txt is the one thing left
    // to refuse it for.
    iw::test::writeDestinationNote(text, "F-text");

    for (const std::string& destination : {fifo, text}) {
        SCOPED_TRACE(destination);
        const Notes notes(destination);
        OpenLog opens;
        LogCapture log;
        const CLinkInfo link = loadPageLinkInfo(notes.nav.c_str(), 3, 1, 0);
        // The link still loads with its path intact. Just the page lookup fails, which shows as
        // page 0 and a warning.
        EXPECT_EQ(link.status, 0);
        EXPECT_EQ(link.newDestPageNum, 0);
        EXPECT_EQ(link.filePath, destination);
        EXPECT_THAT(log.messages(google::GLOG_WARNING), Contains("objfile can't find page according to pageid"));
        // Counts fopen and open together, so opening the FIFO once for the check and again for
        // reading would give 2. The text file is turned down by name before any open.
        const auto opensOf = std::count(opens.paths.begin(), opens.paths.end(), destination);
        EXPECT_EQ(opensOf, destination == fifo ? 1 : 0) << "the FIFO only by the non-blocking check";
        freeLink(link);
    }
}

// Sets just the kind and the kind text; everything else keeps the default of a new stroke.
TrailContainer textBoxStroke(std::string kindText) {
    TrailContainer trail;
    trail.m_trailType = iw::test::kNavTextBoxKind;
    trail.m_kindInfo = std::move(kindText);
    return trail;
}

TEST(TextBoxParse, StrokesThatGiveNoBox) {
    TextBoxItem item;
    LogCapture log;
    EXPECT_FALSE(trailToTextBoxInfo(textBoxStroke("none"), item)) << "no text to merge";
    // Both this stroke and the next carry a good kind text, so the status in one and the type in
    // the other is the single reason for refusal.
    TrailContainer erased = textBoxStroke(iw::test::textBoxKindText(iw::test::kNavTextBox));
    erased.m_trailStatus = -1;
    EXPECT_FALSE(trailToTextBoxInfo(erased, item));
    TrailContainer ordinary = textBoxStroke(iw::test::textBoxKindText(iw::test::kNavTextBox));
    ordinary.m_trailType = 0;
    EXPECT_FALSE(trailToTextBoxInfo(ordinary, item));
    // One warning for each refused stroke, in the order of the calls: a refusal stops at its first
    // reason.
    EXPECT_THAT(log.messages(google::GLOG_WARNING),
                ElementsAre("m_linkinfo is none", "trail status is NORMAL_STATUS", "trail is not textbox trail"));

    std::vector<std::string> twenty = iw::test::kNavTextBox;
    // One field more than the sample box has is enough to refuse the whole text.
    twenty.push_back("extra");
    TrailShadowInfo info;
    EXPECT_FALSE(parse_trail_shadowinfo(textBoxStroke(iw::test::textBoxKindText(twenty)), info));
    EXPECT_EQ(info.text, "none") << "a refused text sets nothing";
}

TEST(TextBoxParse, FieldsWithoutNumbersAndNoneTexts) {
    std::vector<std::string> fields = iw::test::kNavTextBox;
    // A rectangle needs four numbers. With three, none is used and all four sides become 0, unlike
    // the number list in field 13, where "7,x" keeps the 7 and reads the rest as missing.
    fields[4] = "100,200,300";  // three numbers
    fields[10] = "big";
    fields[11] = "none";
    fields[13] = "7,x";
    TextBoxItem item;
    ASSERT_TRUE(trailToTextBoxInfo(textBoxStroke(iw::test::textBoxKindText(fields)), item));
    EXPECT_EQ((std::vector<int>{item.left, item.top, item.right, item.bottom}), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(item.textSize, 0.0F);
    // The text "none" in the first-text field comes out as an empty string. That differs from the
    // digest below, whose own default "none" is passed through.
    EXPECT_EQ(item.firstText, "");
    EXPECT_THAT(item.showText1To3, ElementsAre(7, 0, 0));
    // A missing number does not mean zero everywhere: the sixth value falls back to 1.
    EXPECT_THAT(item.showText4To6, ElementsAre(0.0F, 0.0F, 1.0F));

    // Fewer fields: the texts the kind text does not hold stay "none".
    fields.resize(13);
    // A fresh item, so that values left by the first parse cannot pass for defaults of the second.
    TextBoxItem shortItem;
    ASSERT_TRUE(trailToTextBoxInfo(textBoxStroke(iw::test::textBoxKindText(fields)), shortItem));
    EXPECT_EQ(shortItem.text, "box text");
    EXPECT_EQ(shortItem.digestData, "none");
    // With field 13 cut off, the list shows pure defaults; the eighth, ninth and last of these
    // eleven are 3, 1 and 255 rather than 0.
    EXPECT_THAT(shortItem.showText7To17, ElementsAre(0, 0, 0, 0, 0, 0, 0, 3, 1, 0, 255));
}

}  // namespace
}  // namespace notecore
