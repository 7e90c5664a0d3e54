#pragma once
// The data block that a title, keyword or link block names by offset (its RLE bitmap or its
// text): an int32 length L, then L bytes. The three parsers read it with one rule and their own
// log texts: refused when the offset is negative or leaves no room for the length word, or when
// offset + L passes the end of the file (the length word not counted, so a block ending up to
// four bytes short passes this bound and fails its read). All sums are taken in 64 bits, and L
// is taken as unsigned, so no word from the file can size a buffer the file cannot back.

#include "IwProcess/iwprocessglobal/block_source.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace notecore {

// The error lines of one parser.
struct DataBlockTexts {
    std::string_view outside;         // the offset leaves no room for the length word
    std::string_view lengthReadFailed;  // followed by errno, ",errmsg:" and the text
    std::string_view lengthTooLong;   // offset + L passes the end of the file
    std::string_view noMemory;
    std::string_view dataReadFailed;  // followed by errno, ",errmsg:" and the text
    std::string_view closeFailed;
};

// How a failed close after the read changes the result.
enum class CloseFailure {
    AlwaysFails,           // 25
    KeepsBufferFailures,   // 25, except that 11 and 17 of the allocation and the data read stay
};

// Reads the block at site into bytes (L bytes and a zero byte; untouched on failure) and length
// (L), through the source's stream, or opening and closing its path. 0; 1 open failed (or an
// empty stream given), 11 no memory, 17 refused or short, 25 close failed (by closeRule), 38
// seek failed; each logged.
std::int32_t readAnnotationDataBlock(const BlockSource& source, std::int64_t site, const DataBlockTexts& texts,
                                     CloseFailure closeRule, std::vector<unsigned char>& bytes,
                                     std::uint64_t& length);

}  // namespace notecore
