#pragma once
// The two fixed lists of encodings: the labels decode_with_encoding matches exactly and decodes
// with its own decoders, and the labels get_supported_encodings offers.

#include "decode/decoders.h"

#include <string_view>
#include <vector>

namespace text_codec::decode {

// The decoder of a table label, compared byte for byte; null when the label is not in the table.
// "UTF-8" has none: it is validated, not decoded.
struct TableEntry {
    std::string_view label;
    Decoder decoder;
};
const TableEntry* findTableLabel(std::string_view label);

const std::vector<std::string_view>& supportedEncodings();

}  // namespace text_codec::decode
