/*
 * Turns a page's strokes into one block payload and back. The first word of a payload chooses
 * between plain entries and an LZ4-packed block; the packed path checks its header, unpacks into a
 * temporary buffer and joins the plain path, so both end in decodeTotalPathEntries. That function
 * walks the entries and hands each record to the reader passed in by the caller. Encoding sizes
 * the payload first and fills it second.
 */
#include "IwProcess/iwprocessglobal/total_path.h"

#include "IwProcess/iwprocessglobal/record_bytes.h"
#include "IwProcess/iwprocessglobal/trail_record.h"
#include "IwProcess/iwprocessglobal/trail_record_format.h"
#include "log/note_log.h"

#include <lz4.h>

#include <cstring>

namespace notecore {

using namespace total_path;

namespace {

constexpr std::uint8_t kUnwrittenByte = 0xFF;

// How many of the first count entries lie whole in entries[0, size): the list capacity a
// decode needs, taken from the data and never from the count word alone.
std::size_t entriesPresent(const unsigned char* entries, std::size_t size, std::int32_t count) {
    // The cast in the loop needs a count that is not negative, which the caller has checked. For a
    // count of 1000000 over 12 bytes, a length word of 8 and its 8 bytes, the result is 1.
    RecordCursor cursor(entries, size);
    std::size_t present = 0;
    std::int32_t length = 0;
    while (present < static_cast<std::size_t>(count) && cursor.readInt32(length) && length >= 0 &&
           cursor.skip(static_cast<std::size_t>(length)))
        ++present;
    return present;
}

// header is a copy of the cursor just past the marker; the caller has checked that its three words
// are present, so the reads are not tested.
bool decodePacked(RecordCursor header, const unsigned char* packed, std::size_t packedBytes, TrailList& strokes,
                  TrailRecordReader readRecord) {
    std::int32_t count = 0;
    std::int32_t rawLength = 0;
    std::int32_t packedLength = 0;
    header.readInt32(count);
    header.readInt32(rawLength);
    header.readInt32(packedLength);
    // rawLength sizes the allocation below, so it is bounded by packedLength: a few packed bytes
    // cannot claim a huge buffer.
    if (count < 0 || packedLength <= 0 || static_cast<std::size_t>(packedLength) > packedBytes || rawLength <= 0 ||
        rawLength > kLz4MaxRatio * packedLength + kLz4RatioSlack) {
        NOTE_LOG(ERROR) << "packed path block length error, count:" << count << " raw:" << rawLength
                        << " packed:" << packedLength;
        return false;
    }
    std::vector<char> unpacked(static_cast<std::size_t>(rawLength) + 1, 0);
    const std::int32_t produced =
        uncompresseDataByLZ4(reinterpret_cast<const char*>(packed), unpacked.data(), packedLength, rawLength);
    if (produced < 0) return false;
    // Decoding ends at the bytes produced, not at rawLength, so the 0xFF filler after a short
    // result is not taken for entries.
    return decodeTotalPathEntries(reinterpret_cast<const unsigned char*>(unpacked.data()),
                                  static_cast<std::size_t>(produced), count, strokes, readRecord);
}

}  // namespace

bool decodeTotalPathEntries(const unsigned char* entries, std::size_t size, std::int32_t count, TrailList& strokes,
                            TrailRecordReader readRecord) {
    if (count < 0) {
        NOTE_LOG(ERROR) << "path block stroke count error:" << count;
        return false;
    }
    strokes.reserve(strokes.size() + entriesPresent(entries, size, count));
    RecordCursor cursor(entries, size);
    for (std::int32_t index = 0; index < count; ++index) {
        std::int32_t length = 0;
        if (!cursor.readInt32(length) || !cursor.fits(length, 1)) {
            NOTE_LOG(ERROR) << "path block entry " << index << " length error:" << length;
            return false;
        }
        // The bytes consumed give the offset: with size 100, the first length word leaves 96, so
        // the first record starts at 4.
        const unsigned char* record = entries + (size - cursor.remaining());
        strokes.emplace_back(TrailContainer::Unreserved{});
        // The reader fills the list's own element, so a rejected record must be popped or a partly
        // read stroke would remain.
        if (readRecord(record, length, strokes.back()) != 0) {
            strokes.pop_back();
            NOTE_LOG(ERROR) << "path block entry " << index << " record error";
            return false;
        }
        cursor.skip(static_cast<std::size_t>(length));
    }
    return true;
}

std::int32_t uncompresseDataByLZ4(const char* packed, char* output, std::int32_t packedLength, std::int32_t rawLength) {
    std::int32_t produced = -1;
    if (packed && output && packedLength >= 0 && rawLength >= 0) {
        std::memset(output, kUnwrittenByte, static_cast<std::size_t>(rawLength));
        produced = LZ4_decompress_safe(packed, output, packedLength, rawLength);
    }
    if (produced < 0) NOTE_LOG(ERROR) << " Decompression failed";
    return produced;
}

bool decodeTotalPathBlock(const unsigned char* payload, std::size_t size, TrailList& strokes,
                          TrailRecordReader readRecord) {
    RecordCursor cursor(payload, size);
    std::int32_t firstWord = 0;
    if (!cursor.readInt32(firstWord)) {
        NOTE_LOG(ERROR) << "path block too short:" << size;
        return false;
    }
    // Collects the strokes apart, so a failure halfway leaves the caller's list alone; success
    // replaces its old content instead of appending.
    TrailList decoded;
    bool ok = false;
    if (firstWord == kPackedMarker) {
        // The first word is already read, so only the rest is asked for. This also keeps size -
        // kPackedHeaderSize from wrapping.
        if (!cursor.has(kPackedHeaderSize - trail_record::kWordSize)) {
            NOTE_LOG(ERROR) << "packed path block too short:" << size;
            return false;
        }
        ok = decodePacked(cursor, payload + kPackedHeaderSize, size - kPackedHeaderSize, decoded, readRecord);
    } else {
        ok = decodeTotalPathEntries(payload + trail_record::kWordSize, cursor.remaining(), firstWord, decoded, readRecord);
    }
    if (ok) strokes.swap(decoded);
    return ok;
}

bool decodeTotalPathBlock(const unsigned char* payload, std::size_t size, TrailList& strokes) {
    return decodeTotalPathBlock(payload, size, strokes, data2Trail);
}

std::vector<unsigned char> encodeTotalPathBlock(const TrailList& strokes) {
    std::size_t size = trail_record::kWordSize;
    // dataSize gives an unsigned total as a signed value; the cast keeps a large one from widening
    // as a negative. Records of 1000 and 1200 bytes would give 4 + 1004 + 1204 = 2212, with the
    // second length word at 1008.
    for (const TrailContainer& trail : strokes) size += trail_record::kWordSize + static_cast<std::uint32_t>(trail.dataSize());
    std::vector<unsigned char> payload(size);
    RecordWriter(payload.data()).putCount(strokes.size());
    std::size_t at = trail_record::kWordSize;
    for (const TrailContainer& trail : strokes) {
        const auto length = static_cast<std::uint32_t>(trail.dataSize());
        RecordWriter(payload.data() + at).putInt32(static_cast<std::int32_t>(length));
        trail2Data(trail, payload.data() + at + trail_record::kWordSize);
        at += trail_record::kWordSize + length;
    }
    return payload;
}

}  // namespace notecore
