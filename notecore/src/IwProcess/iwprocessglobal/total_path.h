#pragma once
// A page's strokes as its TOTALPATH block: the plain form this library writes, and the plain
// and LZ4-packed forms it reads (trail_record_format.h, docs/notecore-strokes.md). Page
// readers, the upgrade chain and page editing all go through these.

#include "morvo_draw_and_recg/include/draw_line/adjusttrailcontainer.h"

#include <cstdint>
#include <vector>

namespace notecore {

// Unpacks one LZ4 block of packedLength bytes into output, whose first rawLength bytes are
// first filled with 0xFF; never writes past rawLength nor reads past packedLength. Gives the
// bytes produced, or a negative value after logging " Decompression failed". The caller owns
// output in both outcomes.
std::int32_t uncompresseDataByLZ4(const char* packed, char* output, std::int32_t packedLength, std::int32_t rawLength);

// Reads one stroke record into a fresh stroke: data2Trail or one of the legacy readers.
using TrailRecordReader = std::int32_t (*)(const unsigned char* data, std::int32_t length, TrailContainer& trail);

// Decodes count entries (record length, record) lying back to back in entries[0, size) and
// appends their strokes, never reserving from count. False, logged, for a negative count, an
// entry that does not fit or a rejected record; strokes then holds the strokes before it.
bool decodeTotalPathEntries(const unsigned char* entries, std::size_t size, std::int32_t count, TrailList& strokes,
                            TrailRecordReader readRecord);

// Decodes the payload of a TOTALPATH block (the bytes after its length word) into strokes.
// Every count and length is checked against the bytes present before it is used; a damaged
// block or record logs its reason and gives false with strokes unchanged.
bool decodeTotalPathBlock(const unsigned char* payload, std::size_t size, TrailList& strokes,
                          TrailRecordReader readRecord);
bool decodeTotalPathBlock(const unsigned char* payload, std::size_t size, TrailList& strokes);

// The payload of the plain TOTALPATH block of the strokes: N, then each record's length and
// bytes. The block writer puts its length word (4 + the sum of 4 + L) in front.
std::vector<unsigned char> encodeTotalPathBlock(const TrailList& strokes);

}  // namespace notecore
