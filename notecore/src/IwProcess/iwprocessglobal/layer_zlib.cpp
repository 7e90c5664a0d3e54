// zlib-packed layers of the legacy format.

#include "IwProcess/iwprocessglobal/rle_codec.h"
#include "log/note_log.h"

#include <zlib.h>

#include <cstring>

namespace notecore {

int uncompressLayerData(unsigned char* destination, std::uint64_t destinationLength, const unsigned char* source,
                        std::uint64_t sourceLength) {
    constexpr int kNoSource = 8;
    constexpr int kZlibFailed = 9;
    // The fill comes before the source check, so a missing source still leaves a wholly
    // transparent buffer.
    std::memset(destination, rle::kTransparent, destinationLength);
    if (!source) return kNoSource;
    // Goes in as the room in destination and comes back as the bytes unpacked; when these are
    // fewer, the rest stays transparent and the result is still 0.
    uLongf available = destinationLength;
    const int result = uncompress(destination, &available, source, sourceLength);
    if (result != Z_OK) {
        NOTE_LOG(ERROR) << " uncompress error ret is : " << result;
        return kZlibFailed;
    }
    return 0;
}

}  // namespace notecore
