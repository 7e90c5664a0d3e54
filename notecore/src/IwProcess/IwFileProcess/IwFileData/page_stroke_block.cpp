/*
 * Reads a page's strokes into a TrailList, either from plain length-prefixed records or from one
 * LZ4 block. Both readers empty the list first and hold each stored length against the bytes left
 * in the file before allocating for it. The plain reader decodes each record as soon as it is
 * read; the packed one unpacks the whole block and has decodeTotalPathEntries walk the entries.
 * Both use data2Trail for the single record.
 */
#include "IwProcess/IwFileProcess/IwFileData/page_stroke_block.h"

#include "IwProcess/iwprocessglobal/checked_steps.h"
#include "IwProcess/iwprocessglobal/container_format.h"
#include "IwProcess/iwprocessglobal/total_path.h"
#include "IwProcess/iwprocessglobal/trail_record.h"
#include "IwProcess/iwprocessglobal/trail_record_format.h"
#include "log/note_log.h"

#include <memory>
#include <new>

namespace notecore {
namespace {

using log::ErrmsgLabel;

// Bytes from the current position to the end of the file; -1 when a seek fails.
std::int64_t bytesLeftInFile(std::FILE* file) {
    const std::int64_t position = std::ftell(file);
    // The -1 needs no test of its own in the callers: every length from 0 up is greater than it,
    // so their range checks reject the block.
    if (position < 0 || std::fseek(file, 0, SEEK_END) != 0) return -1;
    const std::int64_t size = std::ftell(file);
    // The position is put back because the callers go on reading from it.
    if (std::fseek(file, static_cast<long>(position), SEEK_SET) != 0) return -1;
    return size - position;
}

// A buffer of length bytes for the caller to fill whole and a zero byte after them, or none
// after "malloc failed". Only the last byte is written: the file read or the LZ4 step
// overwrites the rest, so zero-filling it first would only cost a pass over the buffer.
std::unique_ptr<unsigned char[]> terminatedBuffer(std::int64_t length) {
    try {
        // The length must not be negative, which the callers check first. A length of 0 still
        // gives a valid one-byte buffer.
        auto buffer = std::make_unique_for_overwrite<unsigned char[]>(static_cast<std::size_t>(length) + 1);
        buffer[static_cast<std::size_t>(length)] = 0;
        return buffer;
    } catch (const std::bad_alloc&) {
        NOTE_LOG(ERROR) << "malloc failed";
        return nullptr;
    }
}

}  // namespace

std::int32_t parseTrailsDirectly(std::FILE* file, std::int32_t count, TrailList& strokes) {
    strokes.clear();
    // Measured once and then counted down, which saves seeking to the end and back for each
    // record.
    std::int64_t left = bytesLeftInFile(file);
    for (std::int32_t index = 0; index < count; ++index) {
        std::int32_t length = 0;
        if (!readWordOrLog(file, length, "read trail len error-----errno:")) return 17;
        // The length word is taken off before the comparison, so the record is held against what
        // follows the word: with 104 bytes left and a 4-byte word, the longest record accepted is
        // 100.
        left -= container::kLengthWordSize;
        if (length < 0 || length > left) {
            NOTE_LOG(ERROR) << "trail len error:" << length << " bytes left:" << left;
            return 17;
        }
        const std::unique_ptr<unsigned char[]> record = terminatedBuffer(length);
        if (!record) return 11;
        if (!readOrLog(file, record.get(), static_cast<std::size_t>(length), "read trail data error-----errno:",
                       ErrmsgLabel::Comma))
            return 17;
        left -= length;
        // The stroke is decoded in place in the list. If that fails it is taken off again, so the
        // list keeps just the strokes decoded before it.
        strokes.emplace_back(TrailContainer::Unreserved{});
        if (data2Trail(record.get(), length, strokes.back()) != 0) {
            strokes.pop_back();
            NOTE_LOG(ERROR) << "data2Trail error";
            return 17;
        }
    }
    return 0;
}

std::int32_t parseCompressedTrails(std::FILE* file, std::int32_t count, TrailList& strokes,
                                   std::int32_t& decompressedLength, std::int32_t& compressedLength) {
    strokes.clear();
    // The unpacked length comes first in the file. Both words go straight into the caller's
    // variables, which can therefore hold rejected values after a failure.
    if (!readWordOrLog(file, decompressedLength, "read m_decompress_path_len error-----errno:") ||
        !readWordOrLog(file, compressedLength, "read m_compress_path_len error-----errno:"))
        return 17;
    // Taken after both length words, so it counts from the first packed byte. A packed length of
    // 100 then allows an unpacked length up to 25500, and a packed length of 0 allows only 0.
    const std::int64_t left = bytesLeftInFile(file);
    // One LZ4 block of C bytes expands to at most 255 C bytes.
    if (compressedLength < 0 || compressedLength > left || decompressedLength < 0 ||
        decompressedLength > total_path::kLz4MaxRatio * compressedLength) {
        NOTE_LOG(ERROR) << "compressed totalpath length error, compressed:" << compressedLength
                        << " decompressed:" << decompressedLength << " bytes left:" << left;
        return 17;
    }
    const std::unique_ptr<unsigned char[]> packed = terminatedBuffer(compressedLength);
    if (!packed) return 11;
    if (!readOrLog(file, packed.get(), static_cast<std::size_t>(compressedLength),
                   "read totalpath trailsize error-----errno:", ErrmsgLabel::Comma))
        return 17;
    // Allocated only once the packed bytes are in, so a failed read does not cost this larger
    // buffer.
    const std::unique_ptr<unsigned char[]> unpacked = terminatedBuffer(decompressedLength);
    if (!unpacked) return 11;
    const WallTime start = noteClock().now();
    const std::int32_t produced =
        uncompresseDataByLZ4(reinterpret_cast<const char*>(packed.get()), reinterpret_cast<char*>(unpacked.get()),
                             compressedLength, decompressedLength);
    if (produced < 0) {
        NOTE_LOG(ERROR) << "TEST LOG uncompresseDataByLZ4 error";
        return 9;
    }
    // The block may give fewer bytes than declared. The buffer's tail is then uninitialised up to
    // the zero byte at the declared length, so the entry decoder below is given the produced count
    // as its limit.
    decompressedLength = produced;
    NOTE_LOG(INFO) << log::costTime("uncompresseDataByLZ4", start) << " compressed:" << compressedLength
                   << " decompressed:" << decompressedLength;
    if (!decodeTotalPathEntries(unpacked.get(), static_cast<std::size_t>(produced), count, strokes, data2Trail))
        return 17;
    return 0;
}

}  // namespace notecore
