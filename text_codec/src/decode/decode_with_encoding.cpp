// decode_with_encoding and the stream decoders' operations; the decoding itself is the stream
// decoder's, a whole text being one last block.

#include "bridge/handle_registry.h"
#include "decode/label_table.h"
#include "decode/stream_decoder.h"
#include "messages.h"
#include "operations.h"

#include <memory>
#include <mutex>

namespace text_codec::operations {
namespace {

using decode::Input;

// A live stream decoder; its calls may come from any thread, one at a time.
struct LiveStream {
    explicit LiveStream(decode::StreamDecoder made) : decoder(std::move(made)) {}
    // Guards `decoder`, whose state changes with each block; decode_stream_block holds it for the
    // whole decode. Being per stream, it lets different streams decode in parallel.
    std::mutex mutex;
    decode::StreamDecoder decoder;
};

// A function-local static is built on first use, and the language makes that construction happen
// once even when threads race to it.
bridge::HandleRegistry<LiveStream>& streams() {
    static bridge::HandleRegistry<LiveStream> registry;
    return registry;
}

}  // namespace

Outcome<std::string> decode_with_encoding(wire::Bytes data, std::string label) {
    Outcome<decode::StreamDecoder> stream = decode::StreamDecoder::forLabel(label);
    if (!stream.ok()) return Outcome<std::string>::failure(stream.error());
    return stream.value().decode(Input(data.data(), data.size()), decode::End::Final);
}

Outcome<std::uint64_t> create_stream_decoder(std::string label) {
    Outcome<decode::StreamDecoder> stream = decode::StreamDecoder::forLabel(label);
    if (!stream.ok()) return Outcome<std::uint64_t>::failure(stream.error());
    // The decoder moves into shared ownership, so its life is not tied to the registry entry
    // alone.
    return streams().add(std::make_shared<LiveStream>(std::move(stream.value())));
}

Outcome<std::string> decode_stream_block(std::uint64_t handle, wire::Bytes block, bool last) {
    // This copy of the pointer keeps the stream alive to the end of the call, even if
    // free_stream_decoder releases the handle meanwhile.
    const std::shared_ptr<LiveStream> live = streams().find(handle);
    if (!live) return Outcome<std::string>::failure(std::string(messages::kInvalidDecoderHandle));
    std::lock_guard lock(live->mutex);
    return live->decoder.decode(Input(block.data(), block.size()), last ? decode::End::Final : decode::End::More);
}

Outcome<wire::Nothing> free_stream_decoder(std::uint64_t handle) {
    // The outcome of the release is not looked at, so the caller gets success for any handle.
    streams().release(handle);
    return wire::Nothing{};
}

Outcome<wire::TextList> get_supported_encodings() {
    const auto& labels = decode::supportedEncodings();
    return wire::TextList(labels.begin(), labels.end());
}

}  // namespace text_codec::operations
