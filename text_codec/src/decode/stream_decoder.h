#pragma once
// One text decoded in blocks. The label picks the decoder as decode_with_encoding does: the
// label table's exact labels first, then the encoding standard's label lookup, whose decoding
// starts with byte-order-mark sniffing. Between blocks the decoder keeps the bytes of a sequence
// that a block's end cut off and the byte order the mark chose, so a text cut anywhere decodes
// as it does in one piece.

#include "decode/decoders.h"
#include "operations.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace text_codec::decode {

class StreamDecoder {
public:
    // The decoder of the label, or the error text of a label neither list knows.
    static Outcome<StreamDecoder> forLabel(std::string_view label);

    // The text of the complete sequences read so far; at End::Final also of the bytes kept, and
    // the decoder is spent. On the paths that refuse malformed data (the table's "UTF-8", every
    // standard label) a malformed sequence answers the label's error text, now and on every
    // later call. Not thread-safe: one caller at a time.
    Outcome<std::string> decode(Input block, End end);

private:
    StreamDecoder(Decoder decoder, bool sniffsMark, std::optional<std::string> refusal)
        : decoder_(decoder), sniffsMark_(sniffsMark), refusal_(std::move(refusal)) {}
    // Picks the decoder from a byte-order mark at the start; the bytes of the mark it skips.
    std::size_t sniffMark(Input data);

    Decoder decoder_;
    bool sniffsMark_;
    std::optional<std::string> refusal_;  // the error text for malformed data, when refused
    bool failed_ = false;
    std::vector<std::uint8_t> kept_;  // the unread bytes of the last block
};

}  // namespace text_codec::decode
