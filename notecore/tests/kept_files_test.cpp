// The read-only queries answer from kept copies of the files they read: a note the library
// wrote or another process replaced since the last query is read anew, and the kept copies stay
// within their bounds.

#include "IwProcess/iwprocessglobal/edit_rollback.h"
#include "adapter/kept_files.h"
#include "note_fixture/paged_note.h"
#include "note_fixture/temp_folder.h"
#include "notecore/notecore.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace notecore {
namespace {

using iw::test::TempFolder;
using testing::ElementsAre;
using testing::Pair;

using Keywords = std::vector<std::pair<std::string, int>>;

// What a search asks of a note: its page count, its keywords and page 1's recognised text.
struct Answers {
    int pages = 0;
    Keywords keywords;
    std::string firstPageText;
};

Answers ask(const std::string& path) {
    Answers answers;
    answers.pages = host_fetchTotalPageNumOfNote(path.c_str());
    const CKeywordList list = loadNoteKeywordList(path.c_str());
    for (int at = 0; at < list.count; ++at) {
        answers.keywords.emplace_back(list.items[at].keyword, list.items[at].page);
        std::free(list.items[at].keyword);
    }
    std::free(list.items);
    char* id = fetchPageId(path.c_str(), 1);
    char* text = fetchPageRecognText(path.c_str(), id, 1);
    answers.firstPageText = text != nullptr ? text : "";
    std::free(text);
    std::free(id);
    return answers;
}

iw::test::PagedNotePage page(std::vector<std::string> keywords, std::string recognised) {
    return {.keywords = std::move(keywords), .recognText = std::move(recognised)};
}

std::string noteBytes(std::vector<iw::test::PagedNotePage> pages) {
    iw::test::PagedNotePlan plan;
    plan.pages = std::move(pages);
    return iw::test::buildPagedNote(plan).file.bytes();
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), std::streamsize(bytes.size()));
}

class KeptFiles : public testing::Test {
protected:
    void SetUp() override { forgetKeptFiles(); }
    void TearDown() override { forgetKeptFiles(); }

    TempFolder folder_;
    std::string path_ = folder_.file("kept.note");
};

TEST_F(KeptFiles, NoteTheLibraryWroteIsAnsweredAnew) {
    writeFile(path_, noteBytes({page({"kestrel"}, "bWVldGluZw=="), page({}, "aGVyb24="), page({"heron"}, "")}));
    const Answers before = ask(path_);
    EXPECT_EQ(before.pages, 3);
    EXPECT_THAT(before.keywords, ElementsAre(Pair("kestrel", 1), Pair("heron", 3)));
    EXPECT_EQ(before.firstPageText, "meeting");
    EXPECT_EQ(keptFileCount(), 1U);

    ASSERT_TRUE(removePage(path_.c_str(), 1));
    const Answers after = ask(path_);
    EXPECT_EQ(after.pages, 2);
    EXPECT_THAT(after.keywords, ElementsAre(Pair("heron", 2)));
    EXPECT_EQ(after.firstPageText, "heron");
}

// Another process puts a note of the same size in place of the first, in the same file or as a
// new one renamed over it, and gives it the first one's modification time to the nanosecond:
// the status-change time, the inode or the footer (its keyword moved a page) tells them apart.
TEST_F(KeptFiles, NoteReplacedByAnotherProcessIsAnsweredAnew) {
    const std::string first = noteBytes({page({"kestrels"}, "bWVldGluZw=="), page({}, "")});
    const std::string second = noteBytes({page({}, "aGVyb25zIQ=="), page({"plovers"}, "")});
    ASSERT_EQ(first.size(), second.size());
    for (const bool inPlace : {true, false}) {
        SCOPED_TRACE(inPlace ? "rewritten in place" : "renamed over");
        writeFile(path_, first);
        EXPECT_THAT(ask(path_).keywords, ElementsAre(Pair("kestrels", 1)));
        struct stat before {};
        ASSERT_EQ(::stat(path_.c_str(), &before), 0);

        const std::string written = inPlace ? path_ : folder_.file("incoming.note");
        writeFile(written, second);
        const timespec times[2] = {before.st_atim, before.st_mtim};
        ASSERT_EQ(::utimensat(AT_FDCWD, written.c_str(), times, 0), 0);
        if (!inPlace) {
            ASSERT_EQ(::rename(written.c_str(), path_.c_str()), 0);
        }

        const Answers after = ask(path_);
        EXPECT_EQ(after.pages, 2);
        EXPECT_THAT(after.keywords, ElementsAre(Pair("plovers", 2)));
        EXPECT_EQ(after.firstPageText, "herons!");
    }
}

// A kept note changed behind the library's back is not answered from memory: once removed it is
// missing, and one left by a killed edit (its record beside it, blocks appended after its end)
// is put back by the record before it is read.
TEST_F(KeptFiles, NoteRemovedOrLeftByAKilledEditIsNotAnsweredFromMemory) {
    const std::string bytes = noteBytes({page({"kestrel"}, "bWVldGluZw=="), page({"heron"}, "")});
    writeFile(path_, bytes);
    const Answers kept = ask(path_);
    ASSERT_EQ(kept.pages, 2);

    ASSERT_TRUE(RollbackRecord::write(path_));
    std::ofstream(path_, std::ios::binary | std::ios::app) << "half of a block";
    const Answers recovered = ask(path_);
    EXPECT_EQ(recovered.pages, 2);
    EXPECT_EQ(recovered.keywords, kept.keywords);
    EXPECT_EQ(recovered.firstPageText, "meeting");
    EXPECT_FALSE(std::filesystem::exists(rollbackPathOf(path_)));
    EXPECT_EQ(std::filesystem::file_size(path_), bytes.size());

    ASSERT_EQ(::unlink(path_.c_str()), 0);
    const Answers removed = ask(path_);
    EXPECT_EQ(removed.pages, -1);
    EXPECT_TRUE(removed.keywords.empty());
    EXPECT_EQ(removed.firstPageText, "");
}

// A query keeps what it read of a note, its footer, index and the blocks asked for, not the page
// layers; the next query of another kind reads only the chunks it lacks.
TEST_F(KeptFiles, KeepsOnlyWhatTheQueriesRead) {
    iw::test::PagedNotePlan plan;
    plan.pages = {page({"kestrel"}, "bWVldGluZw=="), page({}, ""), page({"heron"}, "")};
    for (iw::test::PagedNotePage& each : plan.pages) each.extraLayers = 3;
    const std::string bytes = iw::test::buildPagedNote(plan).file.bytes();
    writeFile(path_, bytes);
    ASSERT_EQ(host_fetchTotalPageNumOfNote(path_.c_str()), 3);
    const std::size_t afterPageCount = keptByteCount();
    EXPECT_LT(afterPageCount, bytes.size() / 4) << "of " << bytes.size() << " bytes";
    EXPECT_THAT(ask(path_).keywords, ElementsAre(Pair("kestrel", 1), Pair("heron", 3)));
    EXPECT_LT(keptByteCount(), bytes.size() / 2) << "of " << bytes.size() << " bytes";
}

// A kept file rewritten or replaced while a query reads it ends the query's reads with an error,
// not with bytes of two versions, and the next query reads the new version.
TEST_F(KeptFiles, FileChangedWhileAQueryReadsItIsNotMixed) {
    const std::string first(100'000, 'a');
    const std::string second(100'000, 'b');
    const std::string incoming = folder_.file("incoming");
    const auto readAt = [](std::FILE* stream, long offset) {
        std::string bytes(10, '\0');
        if (std::fseek(stream, offset, SEEK_SET) != 0) return std::string("seek failed");
        bytes.resize(std::fread(bytes.data(), 1, bytes.size(), stream));
        return bytes;
    };
    for (const bool inPlace : {true, false}) {
        SCOPED_TRACE(inPlace ? "rewritten in place" : "renamed over");
        forgetKeptFiles();
        writeFile(path_, first);
        {
            const KeptReads query;
            std::FILE* stream = keptStream(path_.c_str());
            ASSERT_NE(stream, nullptr);
            EXPECT_EQ(readAt(stream, 90'000), std::string(10, 'a'));
            writeFile(inPlace ? path_ : incoming, second);
            if (!inPlace) {
                ASSERT_EQ(::rename(incoming.c_str(), path_.c_str()), 0);
            }
            EXPECT_EQ(readAt(stream, 0), "");
            EXPECT_TRUE(std::ferror(stream));
            std::fclose(stream);
        }
        const KeptReads next;
        std::FILE* stream = keptStream(path_.c_str());
        ASSERT_NE(stream, nullptr);
        EXPECT_EQ(readAt(stream, 0), std::string(10, 'b'));
        EXPECT_EQ(readAt(stream, 90'000), std::string(10, 'b'));
        std::fclose(stream);
    }
}

TEST_F(KeptFiles, KeepsAtMostTheBoundedNumberOfFilesAndBytes) {
    const std::string bytes = noteBytes({page({"kestrel"}, "")});
    for (std::size_t at = 0; at < 2 * kKeptFileCount; ++at) {
        const std::string path = folder_.file("n" + std::to_string(at) + ".note");
        writeFile(path, bytes);
        ASSERT_EQ(host_fetchTotalPageNumOfNote(path.c_str()), 1);
    }
    EXPECT_EQ(keptFileCount(), kKeptFileCount);
    EXPECT_LE(keptByteCount(), kKeptByteBudget);

    // Files read whole, a hundred of a megabyte: the bounds are kept at each new file, so the
    // kept bytes may run over by what the newest files read after they were kept.
    forgetKeptFiles();
    const std::string large(std::size_t{1} << 20, 'k');
    std::string read(large.size(), '\0');
    for (int at = 0; at < 100; ++at) {
        const std::string path = folder_.file("large" + std::to_string(at));
        writeFile(path, large);
        const KeptReads query;
        std::FILE* stream = keptStream(path.c_str());
        ASSERT_NE(stream, nullptr);
        ASSERT_EQ(std::fread(read.data(), 1, read.size(), stream), read.size());
        std::fclose(stream);
    }
    EXPECT_GT(keptByteCount(), kKeptByteBudget / 2);
    EXPECT_LE(keptByteCount(), kKeptByteBudget + kKeptByteBudget / 4);
}

}  // namespace
}  // namespace notecore
