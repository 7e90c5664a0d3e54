#include "decode/stream_decoder.h"

#include "decode/label_table.h"
#include "decode/standard_labels.h"
#include "messages.h"

namespace text_codec::decode {
namespace {

// The longest byte-order mark (UTF-8's) needs three bytes before the choice is known.
constexpr std::size_t kMarkProbe = 3;

}  // namespace

Outcome<StreamDecoder> StreamDecoder::forLabel(std::string_view label) {
    if (const TableEntry* entry = findTableLabel(label)) {
        if (entry->decoder == nullptr)  // "UTF-8": validated, so malformed data is refused
            return StreamDecoder(decodeUtf8, false, messages::tableDecodeFailed(label));
        return StreamDecoder(entry->decoder, false, std::nullopt);  // replaces what it cannot read
    }
    const Decoder labelled = standardDecoderFor(label);
    if (labelled == nullptr) return Outcome<StreamDecoder>::failure(messages::unsupportedLabel(label));
    return StreamDecoder(labelled, true, messages::fallbackDecodeFailed(label));
}

std::size_t StreamDecoder::sniffMark(Input data) {
    sniffsMark_ = false;
    if (data.size() >= 3 && data[0] == 0xEF && data[1] == 0xBB && data[2] == 0xBF) {
        decoder_ = decodeUtf8;
        return 3;
    }
    if (data.size() >= 2 && data[0] == 0xFF && data[1] == 0xFE) {
        decoder_ = decodeUtf16Le;
        return 2;
    }
    if (data.size() >= 2 && data[0] == 0xFE && data[1] == 0xFF) {
        decoder_ = decodeUtf16Be;
        return 2;
    }
    return 0;
}

Outcome<std::string> StreamDecoder::decode(Input block, End end) {
    if (failed_) return Outcome<std::string>::failure(*refusal_);
    // The kept bytes go in front of the block; without any, the block is read where it lies.
    if (!kept_.empty()) kept_.insert(kept_.end(), block.begin(), block.end());
    Input data = kept_.empty() ? block : Input(kept_);
    if (sniffsMark_ && data.size() < kMarkProbe && end == End::More) {
        kept_.assign(data.begin(), data.end());
        return std::string();
    }
    const std::size_t mark = sniffsMark_ ? sniffMark(data) : 0;
    data = data.subspan(mark);
    Output out(data.size() * 2);
    const std::size_t read = decoder_(data, out, end);
    if (refusal_ && out.malformed()) {
        failed_ = true;
        kept_.clear();
        return Outcome<std::string>::failure(*refusal_);
    }
    std::vector<std::uint8_t> unread(data.begin() + std::ptrdiff_t(read), data.end());
    kept_ = std::move(unread);
    return std::move(out.text());
}

}  // namespace text_codec::decode
