#pragma once
// One length-prefixed block of a source file, read by path into memory for copying into the
// file being written. The length word must pass the block readers' bounds (above 0, the block
// inside the file) before anything is allocated.

#include <cstdint>
#include <string>
#include <vector>

namespace notecore {

// The payload of the block at offset.
// 0; 17 "readLenFromFile error" or "readDataFromFile error"; 11 "malloc error".
int readSourceBlock(const std::string& path, std::int32_t offset, std::vector<unsigned char>& payload);

}  // namespace notecore
