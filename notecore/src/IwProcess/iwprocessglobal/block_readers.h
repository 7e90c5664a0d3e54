#pragma once
// Readers of blocks by offset. A block is accepted only when its length n is above 0 and the
// block (length word and n bytes) lies inside the file. Each failure is logged.

#include "IwProcess/iwprocessglobal/item_list.h"
#include "IwProcess/iwprocessglobal/iw_stream.h"

#include <cstddef>
#include <cstdint>

namespace notecore {

// The payload length of the block at offset. Opens and closes the file itself.
bool readLenFromFile(const char* path, std::int64_t offset, std::uint64_t& length);

// The payload of the block at offset into buffer, which holds capacity bytes; fails when the
// stored length exceeds the capacity. Opens and closes the file itself.
bool readDataFromFile(const char* path, std::int64_t offset, void* buffer, std::size_t capacity);

// Replaces items with the module block at offset and leaves the stream after the block. On
// failure the stream is closed, the handle cleared and items keep their content.
bool readModuleItemFromFile(IwStream& stream, ItemList& items, std::int64_t offset);

// The size of the file, or -1.
std::int64_t getFileSize(const char* path);

}  // namespace notecore
