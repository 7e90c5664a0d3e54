// Every in-place edit and in-place upgrade step killed with SIGKILL at each of its write points
// (a child process per kill): the next open reads the note exactly as before the edit or exactly
// as after it, and no rollback record is left once it has been read. A recording run finds the
// write points; the kill comes just before the call. Then 100 kills at random write points of a
// page copy in a 200-page note, each cutting its write short at a random byte; and a legacy
// conversion killed before its rename.

#include "IwProcess/IwFileProcess/iwdatafile/mark_in_place_step.h"
#include "IwProcess/IwFileProcess/iwdatafile/note_and_mark_step9.h"
#include "IwProcess/iwprocessglobal/edit_rollback.h"
#include "IwProcess/iwprocessglobal/file_verification.h"
#include "note_fixture/file_bytes.h"
#include "note_fixture/legacy_note.h"
#include "note_fixture/sample_notes.h"
#include "note_fixture/temp_folder.h"
#include "notecore/notecore.h"
#include "page_edit_notes.h"
#include "page_edit_table.h"
#include "system_call_seam.h"
#include "upgrade_marks.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <tuple>

namespace notecore {
namespace {

using iw::test::readFileBytes;
using iw::test::TempFolder;

// What a reader sees of a note: soundness, footer keys and per page its id (ids the edit made
// new read as "new") and decoded MAINLAYER, for a long note the pages at either end only.
// Upgrade steps compare bytes, which they fix fully.
using NoteState = std::vector<std::string>;

// The hash of the page's decoded MAINLAYER. Kills leave the same few blocks again and again:
// each is decoded once.
std::size_t mainLayerHash(const std::string& path, int page) {
    using Block = std::tuple<bool, std::uint64_t, std::string>;  // what the decoder reads
    static std::map<Block, std::size_t> hashes;
    const IwLayerFeature layer = test::readMainLayer(path, page);
    const auto* bytes = reinterpret_cast<const char*>(layer.m_p_comopressData.data());
    Block block{layer.m_siteCompressData != 0, layer.m_lenCompressData,
                std::string(bytes, layer.m_p_comopressData.size())};
    auto found = hashes.find(block);
    if (found == hashes.end())
        found = hashes.emplace(std::move(block), std::hash<std::string>{}(test::decodedPixels(layer))).first;
    return found->second;
}

NoteState editedState(const std::string& path, const std::set<std::string>& knownIds, int endPages) {
    if (!std::filesystem::exists(path)) return {"absent"};
    if (!verifyFileUseful(path.c_str())) return {"unreadable"};
    NoteState state = test::footerKeys(path);
    const int pages = test::readFooter(path).countPages();
    for (int page = 1; page <= pages; ++page) {
        if (page > endPages && page <= pages - endPages) continue;
        const std::string id = test::readPage(path, page).m_pageid;
        state.push_back(knownIds.count(id) ? id : "new");
        state.push_back(std::to_string(mainLayerHash(path, page)));
    }
    return state;
}

std::set<std::string> pageIds(const std::string& path) {
    std::set<std::string> ids;
    const int pages = std::filesystem::exists(path) ? test::readFooter(path).countPages() : 0;
    for (int page = 1; page <= pages; ++page) ids.insert(test::readPage(path, page).m_pageid);
    return ids;
}

struct KillCase {
    std::string name;
    std::function<void(const std::string& folder)> setUp;
    std::function<bool(const std::string& folder)> run;
    std::string edited;
    bool comparesBytes = false;  // upgrade steps: the file's bytes
    int endPages = 1000;         // the pages at either end whose ids and pixels are compared
};

// How a kill lands on the write point it is aimed at.
enum class KillAt { BeforeTheCall, InsideTheWrite };

// Counts the write points (stream writes, flushes, syncs, truncations, renames, removals) and,
// at the one numbered killAt, kills the process: before the call, or inside a stream write
// after a part of it has reached the file.
class WritePointKiller {
public:
    WritePointKiller(int killAt, KillAt how, std::uint32_t seed) : killAt_(killAt), how_(how), random_(seed) {
        SystemCalls& calls = seam_.calls();
        calls.fwrite = [this](const void* data, std::size_t size, std::size_t count, std::FILE* stream) {
            if (reached() && how_ == KillAt::InsideTheWrite && size * count > 1) {
                std::fwrite(data, 1, std::uniform_int_distribution<std::size_t>(1, size * count - 1)(random_), stream);
                std::fflush(stream);
            }
            killIfReached();
            return std::fwrite(data, size, count, stream);
        };
        calls.fflush = [this](std::FILE* stream) { return step(), std::fflush(stream); };
        calls.fsync = [this](int descriptor) { return step(), ::fsync(descriptor); };
        calls.ftruncate = [this](int descriptor, off_t length) { return step(), ::ftruncate(descriptor, length); };
        calls.rename = [this](const char* from, const char* to) {
            step();
            if (firstRename_ == 0) firstRename_ = count_;
            return std::rename(from, to);
        };
        calls.remove = [this](const char* path) { return step(), std::remove(path); };
    }
    int count() const { return count_; }
    int firstRename() const { return firstRename_; }

private:
    bool reached() { return ++count_ == killAt_; }
    void killIfReached() {
        if (count_ == killAt_) ::raise(SIGKILL);
    }
    void step() {
        reached();
        killIfReached();
    }

    test::SystemCallSeam seam_;
    int killAt_;
    KillAt how_;
    std::mt19937 random_;
    int count_ = 0;
    int firstRename_ = 0;
};

int countWritePoints(const KillCase& edit) {
    const TempFolder folder = TempFolder::inMemory();
    edit.setUp(folder.path().string());
    WritePointKiller recording(0, KillAt::BeforeTheCall, 0);
    EXPECT_TRUE(edit.run(folder.path().string())) << edit.name;
    return recording.count();
}

// Runs the edit in a child killed at the write point; false when the child was not killed.
bool runKilled(const KillCase& edit, const std::string& root, int killAt, KillAt how, std::uint32_t seed) {
    const pid_t child = ::fork();
    if (child == 0) {
        WritePointKiller killer(killAt, how, seed);
        edit.run(root);
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

class KilledEdits {
public:
    explicit KilledEdits(const KillCase& edit) : edit_(edit) {
        const TempFolder folder = TempFolder::inMemory();
        edit.setUp(folder.path().string());
        const std::string path = folder.file(edit.edited);
        knownIds_ = pageIds(path);
        before_ = state(path);
        EXPECT_TRUE(edit.run(folder.path().string())) << edit.name;
        after_ = state(path);
    }

    void expectKillLeavesBeforeOrAfter(int killAt, KillAt how, std::uint32_t seed = 0) {
        const TempFolder folder = TempFolder::inMemory();
        const std::string root = folder.path().string();
        edit_.setUp(root);
        ASSERT_TRUE(runKilled(edit_, root, killAt, how, seed)) << edit_.name << ", point " << killAt;
        const std::string path = folder.file(edit_.edited);
        const NoteState seen = state(path);
        EXPECT_TRUE(seen == before_ || seen == after_) << edit_.name << ", killed at point " << killAt;
        EXPECT_FALSE(std::filesystem::exists(rollbackPathOf(path))) << edit_.name << ", point " << killAt;
    }

private:
    NoteState state(const std::string& path) const {
        if (!edit_.comparesBytes) return editedState(path, knownIds_, edit_.endPages);
        const bool sound = verifyFileUseful(path.c_str());  // the open that puts a killed step back
        return {sound ? "sound" : "unreadable", readFileBytes(path)};
    }

    const KillCase& edit_;
    std::set<std::string> knownIds_;
    NoteState before_, after_;
};

std::vector<KillCase> killCases() {
    std::vector<KillCase> cases;
    for (const test::Edit& edit : test::edits()) cases.push_back({edit.name, edit.setUp, edit.run, edit.edited});
    const auto step9 = [](int kind) {
        return [kind](const std::string& folder) {
            IwDataFile unused;
            return updateNoteAndMark9(unused, folder + "/old.note", kind) == 0;
        };
    };
    const auto oldNote = [](const std::string& folder) {
        iw::test::writeFileBytes(folder + "/old.note", iw::test::soundNote("IW_FILE_VER_20220012", 2, 40).file.bytes());
    };
    cases.push_back({"note step 20220013", oldNote, step9(0), "old.note", true});
    cases.push_back({"mark step 20220013", oldNote, step9(1), "old.note", true});
    cases.push_back({"mark step 20220011",
                     [](const std::string& folder) {
                         buildOldNote(test::threePageMark("IW_FILE_VER_20210010", test::StrokeLayout::Layout016,
                                                          test::StrokeBlockForm::LengthFirst))
                             .file.writeFile(folder + "/page.mark");
                     },
                     [](const std::string& folder) {
                         IwDataFile dataFile;
                         IwCommon common;
                         return updateFileForMark8(dataFile, common, folder + "/page.mark", folder + "/bak.mark") == 0;
                     },
                     "page.mark", true});
    return cases;
}

TEST(EditKills, AKillAtAnyWritePointLeavesTheNoteAsBeforeOrAsAfter) {
    for (const KillCase& edit : killCases()) {
        const int points = countWritePoints(edit);
        ASSERT_GT(points, 3) << edit.name;
        KilledEdits kills(edit);
        for (int point = 1; point <= points; ++point) kills.expectKillLeavesBeforeOrAfter(point, KillAt::BeforeTheCall);
    }
}

TEST(EditKills, RandomKillsWhileACopyWritesIntoA200PageNote) {
    static const std::string note = iw::test::buildPagedNote(test::editNotePlan(200)).file.bytes();
    const KillCase copy{"copy in 200 pages",
                        [](const std::string& folder) { iw::test::writeFileBytes(folder + "/edit.note", note); },
                        [](const std::string& folder) {
                            const std::string path = folder + "/edit.note";
                            return copyNotePage(path.c_str(), 120, path.c_str(), 7);
                        },
                        "edit.note", false, 10};
    const int points = countWritePoints(copy);
    KilledEdits kills(copy);
    std::mt19937 random(20261227);
    for (int kill = 0; kill < 100; ++kill) {
        const int point = std::uniform_int_distribution<int>(1, points)(random);
        kills.expectKillLeavesBeforeOrAfter(point, KillAt::InsideTheWrite, random());
    }
}

// A conversion of a legacy note killed at its last write before the rename leaves its sibling;
// the next upgrade removes it under the note's lock and succeeds at once.
TEST(EditKills, AKilledLegacyConversionSucceedsOnTheFirstRetry) {
    const std::string legacy = iw::test::buildLegacyNote({.pages = {{.pageNumber = 4,
                                                                     .pixels = iw::test::legacyPatternPixels()}}});
    const KillCase conversion{"legacy conversion",
                              [&](const std::string& folder) { iw::test::writeFileBytes(folder + "/old.note", legacy); },
                              [](const std::string& folder) {
                                  const std::int64_t context = createInkWardenNote();
                                  const bool upgraded = updateNoteFile((folder + "/old.note").c_str(), "", context);
                                  freeCommon(context);
                                  return upgraded;
                              },
                              "old.note"};
    int renamePoint = 0;
    {
        TempFolder recording;
        conversion.setUp(recording.path().string());
        WritePointKiller counter(0, KillAt::BeforeTheCall, 0);
        ASSERT_TRUE(conversion.run(recording.path().string()));
        renamePoint = counter.firstRename();
    }
    ASSERT_GT(renamePoint, 2);

    TempFolder folder;
    const std::string root = folder.path().string();
    conversion.setUp(root);
    ASSERT_TRUE(runKilled(conversion, root, renamePoint, KillAt::BeforeTheCall, 0));
    ASSERT_TRUE(std::filesystem::exists(folder.file("old.note.update")));
    EXPECT_TRUE(conversion.run(root));
    EXPECT_EQ(readFileBytes(folder.file("old.note")).substr(0, 4), "note");
    EXPECT_FALSE(std::filesystem::exists(folder.file("old.note.update")));
}

}  // namespace
}  // namespace notecore
