// What a file is, read from its header: type word and version, the known versions, and the
// readers' failures.

#include "IwProcess/iwprocessglobal/file_identification.h"
#include "IwProcess/iwprocessglobal/file_versions.h"
#include "log_capture/log_capture.h"
#include "note_fixture/note_file_builder.h"
#include "note_fixture/temp_folder.h"
#include "system_call_seam.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>

namespace notecore {
namespace {

using iw::test::LogCapture;
using iw::test::NoteFileBuilder;
using iw::test::TempFolder;
using testing::Contains;
using testing::IsEmpty;

using namespace std::string_literals;

// Builds small files with a chosen header and checks what the identification readers make of them.
// A current header is a 4-byte type word followed by a 20-byte version, while a legacy file begins
// with the version directly. readFileTypeAndVersion is the strict reader, with a minimum size and
// a check of the type word, and the others each take one part with fewer demands. Failure shows as
// an empty string, so the tests also look at the error log to tell the reasons apart.
NoteFileBuilder headerFile(std::string_view typeWord, std::string_view version, std::size_t size) {
    NoteFileBuilder file;
    file.header(typeWord, version);
    // Writing one byte at the last position gives a file longer than its header the wanted size:
    // for 27 bytes the "x" goes to offset 26.
    if (size > static_cast<std::size_t>(file.size())) file.patchBytes(static_cast<std::int32_t>(size) - 1, "x");
    // Cuts the file when the wanted size is below the header's; at exactly 24 bytes neither step
    // changes anything.
    file.truncate(size);
    return file;
}

// A file without a type word: its version text stands at offset 0, so a reader of the current
// layout takes the start of that text for the type.
NoteFileBuilder legacyFile() {
    NoteFileBuilder file;
    file.legacyHeader();
    file.dataBlock("legacy content");
    return file;
}

struct IdentificationRow {
    std::string name;
    NoteFileBuilder file;
    std::string version;  // what readFileTypeAndVersion gives
    std::string error;    // its error line, if any
};

void PrintTo(const IdentificationRow& row, std::ostream* out) { *out << row.name; }

class Identification : public testing::TestWithParam<IdentificationRow> {
protected:
    TempFolder folder;
    const std::string path = folder.file("a.note");
};

TEST_P(Identification, ReadsTypeAndVersion) {
    GetParam().file.writeFile(path);
    LogCapture log;
    EXPECT_EQ(readFileTypeAndVersion(path.c_str()), GetParam().version);
    // A row without an error text demands an empty error log, not merely the right version.
    if (GetParam().error.empty()) EXPECT_THAT(log.messages(google::GLOG_ERROR), IsEmpty());
    else EXPECT_THAT(log.messages(google::GLOG_ERROR), Contains(GetParam().error));
}

// The limit lies between 27 and 28 bytes, 4 more than the header itself, and is checked although
// the header is complete in both. "mark" is accepted like "note", but "nota" is not. In the last
// row the s suffix keeps the four zero bytes in the literal, so the version field still fills its
// 20 bytes; the reader stops at the first zero and gives 16 characters.
INSTANTIATE_TEST_SUITE_P(
    Files, Identification,
    testing::Values(IdentificationRow{"TwentySevenBytes", headerFile("note", "IW_FILE_VER_20260016", 27), "", "filesize error"},
                    IdentificationRow{"TwentyEightBytes", headerFile("note", "IW_FILE_VER_20230015", 28), "IW_FILE_VER_20230015", ""},
                    IdentificationRow{"MarkFile", headerFile("mark", "IW_FILE_VER_20260016", 40), "IW_FILE_VER_20260016", ""},
                    IdentificationRow{"OneLetterOff", headerFile("nota", "IW_FILE_VER_20260016", 40), "", "file type error"},
                    IdentificationRow{"LegacyFormat", legacyFile(), "", "file type error"},
                    IdentificationRow{"ZeroByteInVersion", headerFile("note", "IW_FILE_VER_2026\0\0\0\0"s, 40), "IW_FILE_VER_2026", ""}),
    [](const auto& info) { return info.param.name; });

// A shortened version is a prefix of the full ones, so it has to sort before even the one ending
// in 0000; treating the missing digits as zeros would make those two equal.
TEST(VersionOrder, AVersionCutShortByAZeroByteSortsBeforeEveryFullVersionWithItsStart) {
    for (const std::string_view version : {"IW_FILE_VER_20260016", "IW_FILE_VER_20269999", "IW_FILE_VER_20260000"})
        EXPECT_LT(compareFileVersions("IW_FILE_VER_2026", version), 0) << version;
}

TEST(LegacyFiles, KeepTheirVersionAtTheStart) {
    TempFolder folder;
    const std::string path = folder.file("old.note");
    legacyFile().writeFile(path);
    EXPECT_EQ(readVersionAtStart(path.c_str()), NoteFileBuilder::kLegacyVersion);
    // The first four characters of the version text, read as if they were a type word.
    EXPECT_EQ(readFileTypeWord(path.c_str()), "IW_F");
    EXPECT_EQ(readFileVersion(path.c_str()), "");
}

struct KnownVersionRow {
    std::string name;
    std::string version;  // empty: no file at all
    bool known;
};

void PrintTo(const KnownVersionRow& row, std::ostream* out) { *out << row.name; }

class KnownVersion : public testing::TestWithParam<KnownVersionRow> {};

TEST_P(KnownVersion, IsTrueOnlyForVersionsOfTheTable) {
    TempFolder folder;
    const std::string path = folder.file("a.note");
    // With an empty version no file is written, so the path leads nowhere and the answer has to be
    // false.
    if (!GetParam().version.empty()) headerFile("note", GetParam().version, 40).writeFile(path);
    EXPECT_EQ(isKnownVersionFile(path.c_str()), GetParam().known);
}

// SameFormNotInTable has the length and form of a real version and is still refused, so the check
// is a lookup and not a match on the pattern.
INSTANTIATE_TEST_SUITE_P(Versions, KnownVersion,
                         testing::Values(KnownVersionRow{"First", "IW_FILE_VER_20200001", true},
                                         KnownVersionRow{"Current", "IW_FILE_VER_20260016", true},
                                         KnownVersionRow{"SameFormNotInTable", "IW_FILE_VER_20200009", false},
                                         KnownVersionRow{"Unreadable", "", false}),
                         [](const auto& info) { return info.param.name; });

TEST(ReadFileVersion, NeedsNoMinimumSizeAndIsSilentForAMissingFile) {
    TempFolder folder;
    const std::string path = folder.file("a.note");
    // The file is the bare 24-byte header, which is below the size that readFileTypeAndVersion
    // accepts.
    headerFile("mark", "IW_FILE_VER_20220013", 24).writeFile(path);
    LogCapture log;
    EXPECT_EQ(readFileVersion(path.c_str()), "IW_FILE_VER_20220013");
    EXPECT_THAT(log.messages(google::GLOG_INFO), Contains("fileVersion:IW_FILE_VER_20220013"));
    log.clear();
    EXPECT_EQ(readFileVersion(folder.file("missing.note").c_str()), "");
    EXPECT_THAT(log.messages(google::GLOG_ERROR), IsEmpty());
}

TEST(Readers, AFailedCloseEmptiesTheResult) {
    TempFolder folder;
    const std::string path = folder.file("a.note");
    headerFile("note", "IW_FILE_VER_20260016", 40).writeFile(path);
    // The seam comes after the file has been written, so the failing close affects the readers
    // alone.
    test::SystemCallSeam seam;
    // The stream is really closed before the failure is reported, so no descriptor stays open
    // while the caller sees EOF and an errno.
    seam.calls().fclose = [](std::FILE* stream) {
        std::fclose(stream);
        errno = EIO;
        return EOF;
    };
    LogCapture log;
    EXPECT_EQ(readFileTypeAndVersion(path.c_str()), "");
    EXPECT_EQ(readFileVersion(path.c_str()), "");
    EXPECT_EQ(readFileTypeWord(path.c_str()), "");
    EXPECT_EQ(readVersionAtStart(path.c_str()), "");
    // One line from each of the four readers: what they had read is dropped when the close fails.
    EXPECT_EQ(log.messages(google::GLOG_ERROR), std::vector<std::string>(4, "fclose error"));
}

TEST(Readers, RefuseAnEmptyPath) {
    LogCapture log;
    EXPECT_EQ(readFileTypeAndVersion(""), "");
    EXPECT_THAT(log.messages(google::GLOG_ERROR), Contains("ERROR para filePath is null"));
}

}  // namespace
}  // namespace notecore
