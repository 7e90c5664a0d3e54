/*
 * Turns each API method into one synchronous request to the library and its response into a result
 * or an exception. call() writes the arguments into a library buffer, dispatches it under a
 * function number and passes the response to decodeResponse, which reads the action byte first.
 * Failures to build, send or read a message become TextCodecFatalCallError, while errors the
 * library reports keep their own types. The overloads that take SyncEntries use no member state,
 * so a worker thread can run them with entries resolved elsewhere.
 */
#include "text_codec_binding/text_codec_errors.h"

#include "exports.h"

#include <QByteArray>

namespace text_codec {
namespace {

// Gathers failures of the call mechanism itself under one error type, with the trace in the text.
// As it never returns, callers need no result after it.
[[noreturn]] void abortCall(const QString& error, const QStringList& trace) {
    throw TextCodecFatalCallError(QStringLiteral("EXECUTE_SYNC_ABORT ") + error + QLatin1Char(' ') +
                                  trace.join(QLatin1Char('\n')));
}

}  // namespace

template <class Result>
Result decodeResponse(const std::uint8_t* bytes, std::int32_t length, bool hasErrorText) {
    // Checked before the reader exists, because even the shortest valid response holds an action
    // byte.
    if (bytes == nullptr || length < 1) abortCall(QStringLiteral("empty response"), iw::captureStackTrace());
    wire::Reader reader(bytes, std::size_t(length));
    try {
        switch (const auto action = reader.get<std::uint8_t>()) {
        case TC_ACTION_SUCCESS:
            return reader.get<Result>();
        case TC_ACTION_ERROR:
            // Passes on the whole response, action byte included, since no text can be read from
            // it.
            if (!hasErrorText) throw TextCodecRawResponseError(QByteArray(reinterpret_cast<const char*>(bytes), length));
            throw TextCodecLibraryError(reader.get<std::string>());
        case TC_ACTION_FATAL:
            throw TextCodecFatalCallError(reader.get<std::string>());
        case TC_ACTION_STREAM_CLOSED:
            throw TextCodecStreamClosedError();
        default:
            throw TextCodecUnsupportedActionError(action);
        }
    } catch (const wire::ShortMessage& error) {
        // A payload shorter than its type demands is a broken message, not an error reported by
        // the library. The exceptions thrown in the switch are of other types and leave unchanged.
        abortCall(QString::fromUtf8(error.what()), iw::captureStackTrace());
    }
}

// The template's body is visible only in this file, but TextCodecLib::init() also uses this
// instance, so it must be emitted here.
template wire::Nothing decodeResponse<wire::Nothing>(const std::uint8_t*, std::int32_t, bool);

TextCodecLibApi::TextCodecLibApi(std::shared_ptr<Exports> exports) : exports_(std::move(exports)) {}

TextCodecLibApi::SyncEntries TextCodecLibApi::syncEntries() {
    Exports& e = *exports_;
    try {
        // Resolves all four functions together, so a missing export fails before any request
        // buffer is allocated.
        return {e.dispatchSync.resolve(e.library), e.freeResponse.resolve(e.library), e.bufferNew.resolve(e.library),
                e.bufferResize.resolve(e.library)};
    } catch (const std::exception& error) {
        abortCall(QString::fromUtf8(error.what()), iw::errorTrace(std::current_exception()));
    }
}

template <class Result, class... Arguments>
Result TextCodecLibApi::call(const SyncEntries& entries, std::int32_t function, const Arguments&... arguments) {
    TcResponse response{nullptr, 0};
    try {
        // Starts with 8 bytes; the writer gets the library's resize function to grow the buffer
        // for longer arguments.
        wire::Writer request(entries.bufferNew(8), 8, entries.bufferResize);
        // Caught just below, so a failed allocation also reaches the caller as
        // TextCodecFatalCallError.
        if (request.buffer() == nullptr) throw std::bad_alloc();
        (request.put(arguments), ...);
        // Read before release() gives the buffer away: inside the call's argument list the order
        // of evaluation would be unspecified.
        const std::int32_t capacity = request.capacity(), length = request.length();
        response = entries.dispatch(function, request.release(), capacity, length);
    } catch (const std::exception& error) {
        abortCall(QString::fromUtf8(error.what()), iw::errorTrace(std::current_exception()));
    }
    // Frees the response whether decodeResponse returns or throws. The result is built before this
    // destructor runs, so the bytes are still there while they are read.
    struct FreeLater {
        decltype(&::tc_free_response) free;
        TcResponse response;
        ~FreeLater() { free(response); }
    } freeLater{entries.freeResponse, response};
    // The two free functions have no error payload; an error from them becomes
    // TextCodecRawResponseError.
    const bool hasErrorText = function != TC_FUNCTION_free_collator && function != TC_FUNCTION_free_stream_decoder;
    return decodeResponse<Result>(response.bytes, response.length, hasErrorText);
}

template <class Result, class... Arguments>
Result TextCodecLibApi::call(std::int32_t function, const Arguments&... arguments) {
    return call<Result>(syncEntries(), function, arguments...);
}

std::int32_t TextCodecLibApi::compareStrings(std::uint64_t handle, const std::string& left, const std::string& right) {
    // Arguments are written in the order given here, so it is part of the message format and must
    // match the library's.
    return call<std::int32_t>(TC_FUNCTION_compare_strings, handle, left, right);
}

wire::Bytes TextCodecLibApi::collationKey(std::uint64_t handle, const std::string& text) {
    return call<wire::Bytes>(TC_FUNCTION_collation_key, handle, text);
}

std::uint64_t TextCodecLibApi::createCollator(const std::string& locale, bool numeric, const std::string& strength,
                                              bool ignorePunctuation) {
    return call<std::uint64_t>(TC_FUNCTION_create_collator, locale, numeric, strength, ignorePunctuation);
}

std::string TextCodecLibApi::decodeWithEncoding(const void* bytes, std::size_t length, const std::string& label) {
    // The view borrows the caller's bytes, which need to live only until this synchronous call
    // returns.
    return call<std::string>(TC_FUNCTION_decode_with_encoding, wire::ByteView{bytes, length}, label);
}

std::uint64_t TextCodecLibApi::createStreamDecoder(const std::string& label) {
    return call<std::uint64_t>(TC_FUNCTION_create_stream_decoder, label);
}

std::string TextCodecLibApi::decodeStreamBlock(std::uint64_t handle, const void* bytes, std::size_t length, bool last) {
    return call<std::string>(TC_FUNCTION_decode_stream_block, handle, wire::ByteView{bytes, length}, last);
}

// Reading a Nothing result still checks the action byte, so a failed free throws.
void TextCodecLibApi::freeStreamDecoder(std::uint64_t handle) { call<wire::Nothing>(TC_FUNCTION_free_stream_decoder, handle); }

wire::DetectionRecord TextCodecLibApi::detectEncodingOnly(const void* bytes, std::size_t length) {
    return detectEncodingOnly(syncEntries(), bytes, length);
}

// Does not look up any symbol, which lets ChardetWrapper call it from a worker with entries taken
// on its own thread.
wire::DetectionRecord TextCodecLibApi::detectEncodingOnly(const SyncEntries& entries, const void* bytes,
                                                          std::size_t length) {
    return call<wire::DetectionRecord>(entries, TC_FUNCTION_detect_encoding_only, wire::ByteView{bytes, length});
}

void TextCodecLibApi::freeCollator(std::uint64_t handle) { call<wire::Nothing>(TC_FUNCTION_free_collator, handle); }

bool TextCodecLibApi::isDigit(std::uint32_t codePoint) { return call<bool>(TC_FUNCTION_is_digit, codePoint); }

bool TextCodecLibApi::isLetter(std::uint32_t codePoint) { return call<bool>(TC_FUNCTION_is_letter, codePoint); }

}  // namespace text_codec
