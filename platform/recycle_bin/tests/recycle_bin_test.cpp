// Under wine64: the shell's recycle-bin delete of files and folders, and what it refuses.
#include "recycle_bin/recycle_bin.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <windows.h>

namespace {

namespace fs = std::filesystem;

class RecycleBinTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() /
                  ("inkwarden_recycle_" + std::to_string(GetCurrentProcessId()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    fs::path file(const fs::path& name) const {
        const fs::path path = folder_ / name;
        fs::create_directories(path.parent_path());
        std::ofstream(path) << "bytes";
        return path;
    }
    static int recycle(const fs::path& path) { return iw::recycle_bin::moveToRecycleBin(path.u16string()); }

    // Under Wine the recycle bin is the freedesktop trash of XDG_DATA_HOME (seen through drive
    // Z:); elsewhere the place is the system's, and empty here.
    static fs::path wineTrashFiles() {
        wchar_t unixFolder[MAX_PATH];
        const DWORD length = GetEnvironmentVariableW(L"XDG_DATA_HOME", unixFolder, MAX_PATH);
        if (length == 0 || length >= MAX_PATH) return {};
        return fs::path(L"Z:" + std::wstring(unixFolder, length)) / "Trash" / "files";
    }

    fs::path folder_;
};

TEST_F(RecycleBinTest, MovesAFileOrAWholeFolderAwayAndNothingBeside) {
    const fs::path kept = file("kept.txt");
    const fs::path spaced = file(u"a b – ä.txt");
    const fs::path nested = file("Folder/Sub/c.note").parent_path().parent_path();

    EXPECT_EQ(recycle(spaced), 0);
    EXPECT_FALSE(fs::exists(spaced));
    EXPECT_EQ(recycle(nested), 0);
    EXPECT_FALSE(fs::exists(nested));
    EXPECT_TRUE(fs::exists(kept));

    // In the bin, not gone for good.
    const fs::path trash = wineTrashFiles();
    if (!trash.empty()) {
        EXPECT_TRUE(fs::exists(trash / spaced.filename()));
        EXPECT_TRUE(fs::exists(trash / "Folder" / "Sub" / "c.note"));
        for (const fs::path& name : {spaced.filename(), fs::path("Folder")}) {
            fs::remove_all(trash / name);
            fs::remove(trash.parent_path() / "info" / (name.wstring() + L".trashinfo"));
        }
    }
}

TEST_F(RecycleBinTest, AMissingOrEmptyPathFails) {
    const fs::path kept = file("kept.txt");
    EXPECT_NE(recycle(folder_ / "missing.txt"), 0);
    EXPECT_NE(iw::recycle_bin::moveToRecycleBin(u""), 0);
    EXPECT_TRUE(fs::exists(kept));
}

}  // namespace
