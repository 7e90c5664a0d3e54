#pragma once
// The two checks of an edit in place, each costing what the edit touches rather than the whole
// file. Before the first byte, `checkBeforeEdit` reads the header, the tail and the footer: the
// file must be of the current version, end with "tail" and the footer offset, and every value
// the footer names must be an offset inside the file before the footer (read with
// footerItemValue, so a value past the 32-bit range names no block and fails). The blocks the
// edit then reads are checked by their readers against the file size. After the final sync,
// `checkAfterEdit` reads the header again, the new tail and footer and the length word of every
// block the new footer names at or after the old end (the blocks the edit appended); a block
// before the old end lies in bytes the edit did not change, so its length word is not read
// again. Neither reads the blocks of pages the edit does not touch. Both log the failing step;
// neither writes.

#include <array>
#include <cstdint>
#include <optional>

#include "IwProcess/iwprocessglobal/container_format.h"

namespace notecore {

// What the check before an edit learnt of the file.
struct EditBaseline {
    std::array<char, container::kHeaderSize> header{};
};

// None (logged "file is not a sound current file") for a legacy, older, newer or damaged file.
std::optional<EditBaseline> checkBeforeEdit(const char* path);

// Whether the file, after an edit that appended from `start` on to the file `before` describes,
// is sound: the same header, a tail naming a footer at or after start, and every block the
// footer names lying inside the file.
bool checkAfterEdit(const char* path, const EditBaseline& before, std::int64_t start);

}  // namespace notecore
