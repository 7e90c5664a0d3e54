// What the library writes while the note viewer shows a valid note and turns its pages, through
// the exports in the viewer's order: nothing on standard output, no error line, and the progress
// texts only as debug lines.

#include "loaded_library.h"
#include "log_capture/log_capture.h"
#include "note_fixture/main_road_note.h"
#include "note_fixture/paged_note.h"
#include "note_fixture/temp_folder.h"
#include "notecore/notecore.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <string>

namespace {

using iw::test::DebugLines;
using iw::test::LogCapture;
using iw::test::TempFolder;
using testing::Contains;
using testing::IsEmpty;
using testing::Not;

constexpr std::int32_t kViewerMachineType = 3;

// Holds the viewer's sequence of calls in one place, so the test can run it on several notes and
// with debug lines on and off.
class NoteViewingOutput : public notecore::test::LoadedLibrary {
protected:
    // Opens the note and shows each of its pages in turn, as the viewer's window does.
    void showAndPage(const std::string& note) {
        const char* path = note.c_str();
        // The context is created first and released last, because the set-up calls and getStyle on
        // every page use it.
        const std::int64_t context = NOTECORE_EXPORT(createInkWardenNote)();
        NOTECORE_EXPORT(initNoteProcess)(kViewerMachineType, context);
        NOTECORE_EXPORT(changeDirtyFlag)(true, context);
        NOTECORE_EXPORT(changeDrawVersion)(1, context);
        std::free(NOTECORE_EXPORT(getNoteVersion)(path));
        EXPECT_GE(NOTECORE_EXPORT(updateCheck)(path), 0);
        EXPECT_TRUE(NOTECORE_EXPORT(verifyFileUseful)(path));
        const std::int32_t pages = NOTECORE_EXPORT(host_fetchTotalPageNumOfNote)(path);
        // Without pages the loop would do nothing and the silence checked by the test would mean
        // little.
        EXPECT_GT(pages, 0);
        NOTECORE_EXPORT(getFileCreateDevice)(path);
        NOTECORE_EXPORT(fetchFileRecognType)(path);
        for (std::int32_t page = 1; page <= pages; ++page) {
            std::free(NOTECORE_EXPORT(fetchPageId)(path, page));
            std::free(NOTECORE_EXPORT(fetchPageStyle)(path, page));
            std::free(NOTECORE_EXPORT(fetchPageStyleMD5)(path, page));
            std::free(NOTECORE_EXPORT(fetchPageLayerinfo)(path, page));
            // The image goes straight from one export into the one that frees it, since the test
            // is interested in what is logged and not in the picture.
            NOTECORE_EXPORT(freeCNoteImage)(NOTECORE_EXPORT(getStyle)(path, page, 1.0F, context));
            const CNoteImageList layers = NOTECORE_EXPORT(preLoadNotePage)(path, page, 1.0F, 0);
            EXPECT_GT(layers.count, 0) << "page " << page;
            NOTECORE_EXPORT(freeCNoteImageList)(layers);
            // Compares with the page before, so it starts at page 2 and does not run for a note
            // with one page.
            if (page > 1) NOTECORE_EXPORT(compareStyles)(path, page - 1, page);
        }
        NOTECORE_EXPORT(freeCommon)(context);
    }

    TempFolder folder;
};

TEST_F(NoteViewingOutput, AValidNoteIsShownAndPagedWithoutOutputOrErrorLines) {
    // Functions and not ready paths, so each note is written when its turn comes.
    const std::function<std::string()> notes[] = {
        [&] {  // one page, its stroke in digitizer units
            const std::string path = folder.file("main_road.note");
            iw::test::writeMainRoadNote(path);
            return path;
        },
        [&] {  // three pages with further layers, titles, keywords and links
            const std::string path = folder.file("paged.note");
            // Spreads the contents over the pages: two further layers on the first, a title and a
            // keyword on the second, an outgoing link and a five-star mark on the third.
            iw::test::PagedNotePlan plan;
            plan.pages.resize(3);
            plan.pages[0].extraLayers = 2;
            plan.pages[1].titles = 1;
            plan.pages[1].keywords = {"kestrel"};
            plan.pages[2].linksOut = 1;
            plan.pages[2].fiveStar = true;
            iw::test::buildPagedNote(plan).file.writeFile(path);
            return path;
        },
    };
    for (const auto& write : notes) {
        const std::string note = write();
        SCOPED_TRACE(note);
        // The same calls run twice on the same note, and the debug switch is the one thing that
        // differs.
        for (const bool debug : {false, true}) {
            LogCapture log;
            // The optional keeps debug lines on until the end of this pass, or never turns them
            // on.
            std::optional<DebugLines> debugLines;
            if (debug) debugLines.emplace();
            testing::internal::CaptureStdout();
            showAndPage(note);
            EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << debug;
            EXPECT_THAT(log.messages(google::GLOG_ERROR), IsEmpty()) << debug;
            EXPECT_THAT(log.messages(google::GLOG_WARNING), IsEmpty()) << debug;
            // One known progress line stands for the rest. Finding it in the debug pass proves
            // that the text is right, which gives its absence in the other pass a meaning.
            const auto progress = Contains("fetchPageStyle END.//////////");
            if (debug) {
                EXPECT_THAT(log.messages(google::GLOG_INFO), progress);
            } else {
                EXPECT_THAT(log.messages(google::GLOG_INFO), Not(progress));
            }
        }
    }
}

}  // namespace
