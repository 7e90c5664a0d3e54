#pragma once
// The reliability check's seeds in the test run: the first eight's plans draw every disturbance;
// 1156 moves a folder locally onto a place where the cloud holds a folder of its own while another
// device deletes the moved folder; 1563 moves a file locally into a new folder inside a folder the
// cloud moves elsewhere, both runs killed at a held request; 1576 has the cloud move a file into a
// folder whose own move here comes later in the run; 2665 has the cloud move a document and then
// rename it before its mark has followed the move.

#include <cstdint>

namespace iw::test::reliability {

inline constexpr std::uint64_t fixedSeeds[] = {1, 2, 3, 4, 5, 6, 7, 8, 1156, 1563, 1576, 2665};

}  // namespace iw::test::reliability
