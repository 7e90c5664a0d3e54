// decode_with_encoding: the label table's exact labels first, then the encoding standard's own
// label lookup, byte-order-mark sniffing and decoders.

#include "decode/decoders.h"
#include "decode/label_table.h"
#include "decode/standard_labels.h"
#include "messages.h"
#include "operations.h"

namespace text_codec::operations {
namespace {

using decode::Input;
using decode::Output;

Outcome<std::string> decodeFromTable(const decode::TableEntry& entry, Input data) {
    if (entry.decoder == nullptr) {  // "UTF-8": validated and answered as it is
        if (!decode::isWellFormedUtf8(data)) return Outcome<std::string>::failure(messages::tableDecodeFailed(entry.label));
        return std::string(data.begin(), data.end());
    }
    Output out(data.size() * 2);
    entry.decoder(data, out);  // table decoders replace what they cannot read and go on
    return std::move(out.text());
}

Outcome<std::string> decodeByStandard(decode::Decoder labelled, const std::string& label, Input data) {
    decode::Decoder decoder = labelled;
    if (data.size() >= 3 && data[0] == 0xEF && data[1] == 0xBB && data[2] == 0xBF) {
        decoder = decode::decodeUtf8, data = data.subspan(3);
    } else if (data.size() >= 2 && data[0] == 0xFF && data[1] == 0xFE) {
        decoder = decode::decodeUtf16Le, data = data.subspan(2);
    } else if (data.size() >= 2 && data[0] == 0xFE && data[1] == 0xFF) {
        decoder = decode::decodeUtf16Be, data = data.subspan(2);
    }
    Output out(data.size() * 2);
    decoder(data, out);
    if (out.malformed()) return Outcome<std::string>::failure(messages::fallbackDecodeFailed(label));
    return std::move(out.text());
}

}  // namespace

Outcome<std::string> decode_with_encoding(wire::Bytes data, std::string label) {
    const Input bytes(data.data(), data.size());
    if (const decode::TableEntry* entry = decode::findTableLabel(label)) return decodeFromTable(*entry, bytes);
    const decode::Decoder labelled = decode::standardDecoderFor(label);
    if (labelled == nullptr) return Outcome<std::string>::failure(messages::unsupportedLabel(label));
    return decodeByStandard(labelled, label, bytes);
}

Outcome<wire::TextList> get_supported_encodings() {
    const auto& labels = decode::supportedEncodings();
    return wire::TextList(labels.begin(), labels.end());
}

}  // namespace text_codec::operations
