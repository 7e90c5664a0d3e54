#pragma once
// The kind texts of title and link strokes, written from their fields.

#include "IwProcess/iwgenericsfunction/base64.h"

#include <string>
#include <vector>

namespace notecore::test {

// The fields Base64-encoded ("none" kept), joined by ",", with a "," after the last when asked.
inline std::string kindText(const std::vector<std::string>& fields, bool trailingComma = true) {
    const Base64Decoder codec;
    std::string text;
    for (std::size_t index = 0; index < fields.size(); ++index) {
        if (index > 0) text += ',';
        text += fields[index] == "none" ? "none" : base64Encode(codec, fields[index]);
    }
    return trailingComma ? text + "," : text;
}

}  // namespace notecore::test
