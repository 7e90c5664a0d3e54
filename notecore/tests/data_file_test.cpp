// Binding a data-file handle and its parts to a path.

#include "IwProcess/IwFileProcess/iw_data_file.h"
#include "IwProcess/iwprocessglobal/file_versions.h"
#include "log_capture/log_capture.h"
#include "note_fixture/note_file_builder.h"
#include "note_fixture/temp_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

namespace notecore {
namespace {

using iw::test::LogCapture;
using iw::test::NoteFileBuilder;
using iw::test::TempFolder;
using testing::ElementsAre;
using testing::ElementsAreArray;

// One row of the table. The error lines are matched in order and in full, so an empty list demands
// that nothing is logged as an error.
struct BindRow {
    const char* name;
    std::string fileName;  // empty: an empty path; "missing.note" is never created
    bool binds;
    std::vector<std::string> dataFileErrors;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in place of its raw
// bytes.
void PrintTo(const BindRow& row, std::ostream* out) { *out << row.name; }

class DataFileBinding : public testing::TestWithParam<BindRow> {};

TEST_P(DataFileBinding, BindsAllThreePartsOrNone) {
    TempFolder folder;
    NoteFileBuilder note;
    note.header("note", kCurrentFileVersion);
    note.writeFile(folder.file("笔记 ü.note"));
    std::filesystem::create_directory(folder.path() / "folder");
    // An empty name has to reach init_datafile as an empty path, so it is not joined to the
    // folder.
    const std::string path = GetParam().fileName.empty() ? "" : folder.file(GetParam().fileName);
    LogCapture log;

    IwDataFile handle;
    EXPECT_EQ(handle.init_datafile(path), GetParam().binds);

    EXPECT_EQ(handle.isInitialised(), GetParam().binds);
    EXPECT_THAT(log.messages(google::GLOG_ERROR), ElementsAreArray(GetParam().dataFileErrors));
    // The shared base type lets one loop check the three parts. In the MissingFile row it is the
    // load part that refuses, and the add and change parts must still end up unready with an empty
    // path.
    for (const IwFilePart* part : std::initializer_list<const IwFilePart*>{&handle.fileAdd(), &handle.fileLoad(),
                                                                           &handle.fileChange()}) {
        EXPECT_EQ(part->isReady(), GetParam().binds);
        EXPECT_EQ(part->path(), GetParam().binds ? path : "");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, DataFileBinding,
    testing::Values(BindRow{"EmptyPath", "", false, {"init_fileadd error", "init failed"}},
                    BindRow{"MissingFile", "missing.note", false, {"init_fileload error, strPath not exist", "init failed"}},
                    BindRow{"NonAsciiName", "笔记 ü.note", true, {}},
                    BindRow{"Folder", "folder", true, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// A part bound alone logs its own line without the "init failed" that init_datafile adds. The
// change part's message, unlike the load part's, does not mention the path.
TEST(DataFileBinding, LonePartsLogTheirOwnRefusal) {
    LogCapture log;
    IwFileLoad load;
    IwFileChange change;
    EXPECT_FALSE(load.init_fileload(""));
    EXPECT_FALSE(change.init_filechange(""));
    EXPECT_FALSE(load.init_fileload("/no/such/file.note"));
    EXPECT_FALSE(load.isReady());
    EXPECT_THAT(log.messages(google::GLOG_ERROR),
                ElementsAre("init_fileload error, strPath empty", "init_filechange error",
                            "init_fileload error, strPath not exist"));
}

// Binding asks only that the path exists, so a folder passes; the failure shows up in fetchIndex,
// which answers 1 when it cannot open the file.
TEST(DataFileBinding, AFolderBindsButItsFirstReadCannotOpenIt) {
    TempFolder folder;
    IwFileLoad load;
    ASSERT_TRUE(load.init_fileload(folder.path().string()));
    IwFileIndexModule index;
    EXPECT_EQ(load.fetchIndex(index), 1);
}

}  // namespace
}  // namespace notecore
