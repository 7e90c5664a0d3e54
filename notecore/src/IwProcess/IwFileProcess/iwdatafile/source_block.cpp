/*
 * Loads a block in two reads at the same offset: the first yields the length that sizes the
 * buffer, the second fills it, and each failure is logged before its code is returned.
 */
#include "IwProcess/IwFileProcess/iwdatafile/source_block.h"

#include "IwProcess/iwprocessglobal/block_readers.h"
#include "log/note_log.h"

#include <new>

namespace notecore {

int readSourceBlock(const std::string& path, std::int32_t offset, std::vector<unsigned char>& payload) {
    std::uint64_t length = 0;
    if (!readLenFromFile(path.c_str(), offset, length)) {
        NOTE_LOG(ERROR) << "readLenFromFile error";
        return 17;
    }
    try {
        // assign drops whatever the caller's vector held and sizes it to exactly length.
        payload.assign(length, 0);
    } catch (const std::bad_alloc&) {
        NOTE_LOG(ERROR) << "malloc error";
        return 11;
    }
    if (!readDataFromFile(path.c_str(), offset, payload.data(), length)) {
        NOTE_LOG(ERROR) << "readDataFromFile error";
        return 17;
    }
    return 0;
}

}  // namespace notecore
