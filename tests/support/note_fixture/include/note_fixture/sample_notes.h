#pragma once
// Sound note files to start a test from, with the offsets a test needs to damage them.

#include "note_fixture/note_file_builder.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace iw::test {

struct SampleNote {
    NoteFileBuilder file;
    std::int32_t feature = 0;            // the FILE_FEATURE module block, at 24
    std::vector<std::int32_t> pages;     // the page module blocks, page 1 first
    std::int32_t footer = 0;
};

// A sound "note" file of the version: the FILE_FEATURE module, then per page a data block of
// pageBytes pseudo-random bytes (from seed) and a page module naming it, the footer naming the
// feature and the pages, and the tail.
SampleNote soundNote(std::string_view version, int pageCount = 1, std::size_t pageBytes = 16, std::uint32_t seed = 1);

}  // namespace iw::test
