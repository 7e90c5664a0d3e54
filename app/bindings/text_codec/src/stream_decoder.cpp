/*
 * Decodes a text block by block through a library handle that keeps the state between calls.
 * Blocks go through decode() in file order and the last one through finish(), which tells the
 * library that no more bytes follow. Errors on opening or decoding are rethrown with the
 * encoding's name; the handle is freed by the destructor of the object that owns it.
 */
#include "text_codec_binding/stream_decoder.h"

#include "text_codec_binding/simple.h"
#include "text_codec_binding/text_codec_errors.h"

namespace text_codec {
namespace {

[[noreturn]] void throwDecodeError(const QString& encoding, const std::exception& error) {
    throw TextCodecDecodeError(QStringLiteral("使用编码 ") + encoding + QStringLiteral(" 解码失败: ") +
                               QString::fromUtf8(error.what()));
}

}  // namespace

StreamDecoder StreamDecoder::forEncoding(const QString& encoding) {
    try {
        return StreamDecoder(simple::createStreamDecoder(encoding), encoding);
    } catch (const std::exception& error) {
        throwDecodeError(encoding, error);
    }
}

StreamDecoder::StreamDecoder(StreamDecoder&& other) noexcept
    : handle_(other.handle_), encoding_(std::move(other.encoding_)), owned_(other.owned_) {
    other.owned_ = false;  // the handle moved: only this one frees it
}

StreamDecoder::~StreamDecoder() {
    // A moved-from decoder shares the handle's number but must not free it.
    if (!owned_) return;
    try {
        simple::freeStreamDecoder(handle_);
    } catch (...) {
        // The library is gone or broken; there is nothing left to free.
    }
}

QString StreamDecoder::decodeBlock(const QByteArray& block, bool last) {
    try {
        return simple::decodeStreamBlock(handle_, block, last);
    } catch (const std::exception& error) {
        // Nothing is freed here: after a failed block the handle stays owned until the destructor
        // runs.
        throwDecodeError(encoding_, error);
    }
}

QString StreamDecoder::decode(const QByteArray& block) { return decodeBlock(block, false); }

QString StreamDecoder::finish(const QByteArray& lastBlock) { return decodeBlock(lastBlock, true); }

}  // namespace text_codec
