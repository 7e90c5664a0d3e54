// The two checks of an edit in place: the check before it takes a sound current note, and the
// check after it refuses a result whose new tail, footer or appended blocks are broken, reading
// only what the edit appended.

#include "IwProcess/iwprocessglobal/edit_file_checks.h"
#include "IwProcess/iwprocessglobal/file_versions.h"
#include "note_fixture/note_file_builder.h"
#include "note_fixture/temp_folder.h"

#include <gtest/gtest.h>

#include <functional>

namespace notecore {
namespace {

using iw::test::NoteFileBuilder;

struct Appended {
    const char* name;
    // Appends an edit's bytes after the note whose FILE_FEATURE and footer are at these offsets.
    std::function<void(NoteFileBuilder& file, std::int32_t feature, std::int32_t oldFooter)> append;
    bool sound;
};

const Appended kAppended[] = {
    {"a new block, footer and tail", [](NoteFileBuilder& file, std::int32_t feature, std::int32_t) {
         const std::int32_t page = file.moduleBlock({{"PAGESTYLE", "style_white"}});
         file.tail("tail", file.footer({{"FILE_FEATURE", feature}, {"PAGE1", page}}));
     }, true},
    {"an appended block running past the end", [](NoteFileBuilder& file, std::int32_t feature, std::int32_t) {
         const std::int32_t page = file.lengthWord(4000);
         file.tail("tail", file.footer({{"FILE_FEATURE", feature}, {"PAGE1", page}}));
     }, false},
    {"a tail still naming the old footer", [](NoteFileBuilder& file, std::int32_t, std::int32_t oldFooter) {
         file.rawBlock("<PAGESTYLE:style_white>");
         file.tail("tail", oldFooter);
     }, false},
    {"no tail word", [](NoteFileBuilder& file, std::int32_t feature, std::int32_t) {
         file.tail("tial", file.footer({{"FILE_FEATURE", feature}}));
     }, false},
    {"a value past the 32-bit range", [](NoteFileBuilder& file, std::int32_t feature, std::int32_t) {
         file.tail("tail", file.moduleBlock({{"FILE_FEATURE", std::to_string(feature)}, {"ZZ", "99999999999"}}));
     }, false},
    {"an offset past the footer", [](NoteFileBuilder& file, std::int32_t feature, std::int32_t) {
         file.tail("tail", file.footer({{"FILE_FEATURE", feature}, {"PAGE1", file.size() + 200}}));
     }, false},
};

TEST(EditFileChecks, TheCheckAfterAnEditJudgesWhatItAppended) {
    for (const Appended& edit : kAppended) {
        NoteFileBuilder file;
        file.header("note", kCurrentFileVersion);
        const std::int32_t feature = file.moduleBlock({{"FILE_TYPE", "NOTE"}});
        const std::int32_t oldFooter = file.footer({{"FILE_FEATURE", feature}});
        file.tail("tail", oldFooter);
        iw::test::TempFolder folder;
        const std::string path = folder.file("edited.note");
        file.writeFile(path);
        const auto before = checkBeforeEdit(path.c_str());
        ASSERT_TRUE(before) << edit.name;

        const std::int64_t start = file.size();
        edit.append(file, feature, oldFooter);
        file.writeFile(path);
        EXPECT_EQ(checkAfterEdit(path.c_str(), *before, start), edit.sound) << edit.name;
        if (!edit.sound) continue;
        // The same result under a header the edit did not find there.
        file.patchBytes(0, "mark");
        file.writeFile(path);
        EXPECT_FALSE(checkAfterEdit(path.c_str(), *before, start)) << edit.name << ", header changed";
    }
}

}  // namespace
}  // namespace notecore
