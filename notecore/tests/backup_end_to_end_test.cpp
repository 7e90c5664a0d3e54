// A note's life with its backup: backed up, edited by appending, backed up again, damaged and
// restored, with both files checked after every step.

#include "IwProcess/IwBackup/backup_worker.h"
#include "IwProcess/iwprocessglobal/block_writers.h"
#include "IwProcess/iwprocessglobal/file_tail.h"
#include "IwProcess/iwprocessglobal/file_verification.h"
#include "note_fixture/file_bytes.h"
#include "note_fixture/sample_notes.h"
#include "note_fixture/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace notecore {
namespace {

using iw::test::readFileBytes;
using iw::test::TempFolder;

TEST(BackupEndToEnd, ANoteIsBackedUpEditedRefreshedDamagedAndRestored) {
    TempFolder folder;
    const std::string note = folder.file("Notizbuch.note");
    const std::string backup = folder.file("backup/Notizbuch.note");
    const auto sample = iw::test::soundNote("IW_FILE_VER_20260016", 3, 100 * 1024);
    sample.file.writeFile(note);
    const auto bothUseful = [&] { return verifyFileUseful(note.c_str()) && verifyFileUseful(backup.c_str()); };

    ASSERT_EQ(generateBackupfileBySrcfileImpl(note.c_str(), backup.c_str()), 0);
    EXPECT_TRUE(bothUseful());

    // An edit: a new page block, a new footer naming it and a new tail, appended.
    IwStream stream = iwfopen(note.c_str(), "rb+");
    std::int64_t end = 0;
    ASSERT_TRUE(move2FileTail(stream, end));
    const std::string page = iw::test::randomBytes(100 * 1024, 4);
    ASSERT_TRUE(writeDataToFile(stream, page.data(), page.size()));
    const auto footerAt = static_cast<std::int32_t>(std::ftell(stream.get()));
    IwFileIndexModule index;
    index.addItem("FILE_FEATURE", sample.feature);
    for (std::size_t at = 0; at < sample.pages.size(); ++at) index.addItem("PAGE" + std::to_string(at + 1), sample.pages[at]);
    index.addItem("PAGE4", static_cast<std::int32_t>(end));
    ASSERT_TRUE(writeIndexToFile(stream, index, ItemOrder::FooterOrder));
    ASSERT_TRUE(writeTailStrToFile(stream, footerAt));
    ASSERT_TRUE(iwfclose(stream, kFlushSyncClose));
    EXPECT_TRUE(bothUseful());

    ASSERT_EQ(generateBackupfileBySrcfileImpl(note.c_str(), backup.c_str()), 0);
    EXPECT_TRUE(bothUseful());
    const std::string latest = readFileBytes(backup);
    EXPECT_EQ(latest, readFileBytes(note));

    std::filesystem::resize_file(note, std::filesystem::file_size(note) - 8);
    EXPECT_FALSE(verifyFileUseful(note.c_str()));
    ASSERT_EQ(generateBackupfileBySrcfileImpl(note.c_str(), backup.c_str()), 0);
    EXPECT_EQ(readFileBytes(note), latest);
    EXPECT_TRUE(bothUseful());
}

}  // namespace
}  // namespace notecore
