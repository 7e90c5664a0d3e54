// Builder-made notes of every older version through the note dispatcher to the current
// version: each ends sound, with its blocks back to back, and reads back field by field as the
// builder wrote it, changed only by the conversions the steps on its way make. A write failure
// at any write point of any run leaves the note as it was before the failing step.

#include "chain_expectations.h"

#include "IwProcess/iwprocessglobal/file_identification.h"
#include "IwProcess/iwprocessglobal/file_verification.h"
#include "log/note_clock.h"
#include "note_fixture/file_bytes.h"
#include "note_fixture/temp_folder.h"
#include "notecore/notecore.h"
#include "stored_layouts.h"
#include "support/note_snapshot.h"
#include "support/offset_audit.h"
#include "upgrade_notes.h"
#include "write_points.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace notecore {
namespace {

using iw::test::TempFolder;
using testing::IsEmpty;

using test::kCurrentVersion;
using test::setValue;

// Notes store links from 20220013 on; incoming ones until 20230014.
std::string writeNoteOfVersion(const TempFolder& folder, std::string_view version) {
    const std::string path = folder.file("chain.note");
    const test::StoredLayout stored = test::storedLayoutOf(version);
    iw::test::OldNotePlan plan = test::threePageNote(std::string(version), stored.layout, stored.form);
    if (compareFileVersions(version, "IW_FILE_VER_20220013") >= 0)
        plan.links = {{.footerKey = "LINKO_000102000100", .rect = "100,200,50,60", .bitmap = test::layerBitmap(900)}};
    if (version == "IW_FILE_VER_20220013")
        plan.links.push_back({.footerKey = "LINKI_000100000000", .rect = "0,0,10,10", .bitmap = test::layerBitmap(950)});
    iw::test::buildOldNote(plan).file.writeFile(path);
    return path;
}

TEST(WholeNoteChain, EveryOlderVersionReachesTheCurrentOneWithItsContent) {
    const std::int64_t context = createInkWardenNote();
    for (const std::string_view version : test::kOlderVersions) {
        SCOPED_TRACE(version);
        const TempFolder folder;
        const std::string path = writeNoteOfVersion(folder, version);
        const test::NoteSnapshot source = test::readNoteSnapshot(path);
        const std::vector<IwTitleFeature> titles = test::titlesOf(path, source.titles.size());
        ASSERT_TRUE(updateNoteFile(path.c_str(), folder.file("chain.bak").c_str(), context));
        EXPECT_EQ(readFileVersion(path.c_str()), kCurrentVersion);
        EXPECT_TRUE(verifyFileUseful(path.c_str()));
        EXPECT_THAT(test::auditOffsets(path), IsEmpty());
        EXPECT_FALSE(std::filesystem::exists(path + ".update"));
        const test::NoteSnapshot upgraded = test::readNoteSnapshot(path);
        EXPECT_EQ(upgraded.version, kCurrentVersion);
        const test::NoteSnapshot expected = test::expectedNoteAfterChain(source, titles, version, upgraded);
        test::expectSameContent(expected, upgraded);
    }
    freeCommon(context);
}

// Returns from every wait at once (a run pauses between its steps, hundreds of runs here) and,
// while it records, keeps the note's bytes at every pause between two steps.
class StepStates final : public NoteClock {
public:
    explicit StepStates(std::string path) : path_(std::move(path)) { setNoteClock(this); }
    ~StepStates() override { setNoteClock(nullptr); }
    WallTime now() const override { return WallTime{}; }
    void sleepFor(std::chrono::milliseconds duration) override {
        if (recording && duration == std::chrono::milliseconds(10)) states.push_back(iw::test::readFileBytes(path_));
    }
    bool recording = true;
    std::vector<std::string> states;

private:
    std::string path_;
};

// An id a run gives anew, with the '>' after it: F or P, 20 digits, 12 letters or digits.
constexpr std::size_t kNewIdDigits = 20, kNewIdLength = 1 + kNewIdDigits + 12 + 1;

bool isNewIdAt(const std::string& text, std::size_t start) {
    if (text.size() < start + kNewIdLength || (text[start] != 'F' && text[start] != 'P') ||
        text[start + kNewIdLength - 1] != '>')
        return false;
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    const auto alnum = [&](char c) { return digit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    const auto digits = text.begin() + static_cast<std::ptrdiff_t>(start) + 1;
    return std::all_of(digits, digits + kNewIdDigits, digit) &&
           std::all_of(digits + kNewIdDigits, digits + kNewIdLength - 2, alnum);
}

// The note's bytes with the ids a run gives anew masked, "<FILE_ID:(new id)>" and
// "<PAGEID:(new id)>" (ids have one length, so nothing moves). A scan, not a regular
// expression: the test masks thousands of whole notes.
std::string withNewIdsMasked(const std::string& bytes) {
    std::string masked;
    masked.reserve(bytes.size());
    std::size_t copied = 0;
    for (std::size_t open = bytes.find('<'); open != std::string::npos; open = bytes.find('<', open + 1)) {
        for (const std::string_view key : {"FILE_ID:", "PAGEID:"}) {
            const std::size_t id = open + 1 + key.size();
            if (bytes.compare(open + 1, key.size(), key) != 0 || !isNewIdAt(bytes, id)) continue;
            masked.append(bytes, copied, id - copied).append("(new id)>");
            copied = id + kNewIdLength;
            open = copied - 1;
            break;
        }
    }
    return masked.append(bytes, copied);
}

// The note with the ids a run gives anew left out.
test::NoteSnapshot withoutNewIds(test::NoteSnapshot note) {
    note.feature.FILE_ID.clear();
    for (test::PageSnapshot& page : note.pages) setValue(page.values, "PAGEID", "");
    return note;
}

// The states a failure may leave: each state between two steps, and, for a step that only
// rewrites the header in place, the state before it with the header of the state after it.
std::vector<std::string> statesAFailureMayLeave(const std::vector<std::string>& between) {
    std::vector<std::string> states = between;
    constexpr std::size_t kHeader = 24;  // type word and version
    for (std::size_t next = 1; next < between.size(); ++next)
        states.push_back(between[next].substr(0, kHeader) + between[next - 1].substr(kHeader));
    return states;
}

// One run per older version (each its own test, as the runs of the oldest versions pass
// hundreds of write points).
class WholeNoteChainFailures : public testing::TestWithParam<std::string_view> {
protected:
    ~WholeNoteChainFailures() override { freeCommon(context); }
    const std::int64_t context = createInkWardenNote();
};

TEST_P(WholeNoteChainFailures, AWriteFailureAtEachWritePointLeavesTheStateBeforeTheFailingStep) {
    const std::string_view version = GetParam();
    const TempFolder folder = TempFolder::inMemory();
    const std::string path = writeNoteOfVersion(folder, version);
    const std::string initial = iw::test::readFileBytes(path);
    std::vector<std::string> states{initial};
    StepStates clock(path);
    const int points = test::countWritePoints([&] { EXPECT_TRUE(updateNoteFile(path.c_str(), "", context)); });
    states.insert(states.end(), clock.states.begin(), clock.states.end());
    clock.recording = false;
    std::transform(states.begin(), states.end(), states.begin(), withNewIdsMasked);
    states = statesAFailureMayLeave(states);
    const std::string done = withNewIdsMasked(iw::test::readFileBytes(path));
    const test::NoteSnapshot upgraded = withoutNewIds(test::readNoteSnapshot(path));
    ASSERT_GT(points, 5);
    for (int failing = 1; failing <= points; ++failing) {
        SCOPED_TRACE(testing::Message() << "write point " << failing << " of " << points);
        iw::test::writeFileBytes(path, initial);
        bool result = true;
        test::withWritePointFailing(failing, [&] { result = updateNoteFile(path.c_str(), "", context); });
        const std::string after = withNewIdsMasked(iw::test::readFileBytes(path));
        // A sync once a step has moved its file over the note leaves that step done.
        if (!result) {
            EXPECT_NE(std::find(states.begin(), states.end(), after), states.end()) << "not a state between steps";
            EXPECT_FALSE(std::filesystem::exists(path + ".update"));
            ASSERT_TRUE(updateNoteFile(path.c_str(), "", context));
        }
        EXPECT_TRUE(withNewIdsMasked(iw::test::readFileBytes(path)) == done) << "not the note a whole run gives";
        EXPECT_FALSE(std::filesystem::exists(path + ".update"));
    }
    test::expectSameContent(upgraded, withoutNewIds(test::readNoteSnapshot(path)));
}

INSTANTIATE_TEST_SUITE_P(OlderVersions, WholeNoteChainFailures, testing::ValuesIn(test::kOlderVersions),
                         [](const testing::TestParamInfo<std::string_view>& info) {
                             return std::string(info.param.substr(info.param.size() - 8));
                         });

}  // namespace
}  // namespace notecore
