#pragma once
// The encoding standard's rule for getting an encoding from a label: surrounding ASCII
// whitespace removed, ASCII case ignored, matched against the standard's list of labels.

#include "decode/decoders.h"

#include <string_view>

namespace text_codec::decode {

// The decoder of the encoding the label names; null when the standard lists no such label.
Decoder standardDecoderFor(std::string_view label);

}  // namespace text_codec::decode
