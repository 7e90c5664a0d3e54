/*
 * Assembles a small note file front to back: header, feature block, a data block and a module
 * block per page, footer, tail. The order matters because each later block names earlier ones by
 * the value the builder returned for them.
 */
#include "note_fixture/sample_notes.h"

#include "note_fixture/file_bytes.h"

#include <string>

namespace iw::test {

SampleNote soundNote(std::string_view version, int pageCount, std::size_t pageBytes, std::uint32_t seed) {
    SampleNote note;
    note.file.header("note", version);
    note.feature = note.file.moduleBlock({{"MODULE_LABEL", "none"}, {"FILE_TYPE", "NOTE"}});
    NoteFileBuilder::OffsetItems footer{{"FILE_FEATURE", note.feature}};
    for (int page = 1; page <= pageCount; ++page) {
        // Page 1 uses seed + 1, so each page has its own seed.
        const std::int32_t layer = note.file.dataBlock(randomBytes(pageBytes, seed + static_cast<std::uint32_t>(page)));
        const std::int32_t module =
            note.file.moduleBlock({{"PAGEID", "P" + std::to_string(page)}, {"MAINLAYER", std::to_string(layer)}});
        note.pages.push_back(module);
        footer.emplace_back("PAGE" + std::to_string(page), module);
    }
    note.footer = note.file.footer(footer);
    note.file.tail("tail", note.footer);
    return note;
}

}  // namespace iw::test
