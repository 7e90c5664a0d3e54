/*
 * Loads the text codec library once per process and gives access to its API. init() opens the
 * library, compares interface hashes, hands over the posting function and the port table,
 * publishes the API and then awaits the library's own start-up call. That call's answer comes back
 * through postToPort and a ReceivePort, so both must be in place before the dispatch.
 */
#include "text_codec_binding/text_codec_lib.h"

#include "text_codec_binding/text_codec_errors.h"

#include "exports.h"
#include "text_codec_content_hash.h"

#include "native_ports/host_api.h"
#include "native_ports/receive_port.h"

#include <QCoro/QCoroSignal>
#include <QVariant>

namespace text_codec {
namespace {

const QString kLibraryFile = QStringLiteral("libtext_codec.so");

// init() casts one table type to the other, which needs equal layouts; this stops the build when
// the sizes differ.
static_assert(sizeof(TcHostApi) == sizeof(NotecoreHostApi) && sizeof(TcHostApiEntry) == sizeof(NotecoreHostApiEntry),
              "the port table has the note library's shape");

// The posting function the library stores: the bytes are copied into the port's queue.
bool postToPort(std::int64_t port, const std::uint8_t* bytes, std::int32_t length) {
    // A negative length must not reach QByteArray, which would then measure the data as a
    // null-terminated string.
    if (bytes == nullptr || length < 0) return false;
    return iw::ReceivePort::post(port, QVariant(QByteArray(reinterpret_cast<const char*>(bytes), length)));
}

// Looks a symbol up at a step where a failure usually means a broken load, and says so.
template <class Function>
Function lookUpExplained(TextCodecLibApi::Exports& exports, iw::LibrarySymbol<Function>& symbol) {
    try {
        return symbol.resolve(exports.library);
    } catch (const iw::NativeLibraryError& error) {
        // Keeps the error's kind and adds the path and the earlier trace to its text, because a
        // new exception is thrown here.
        throw iw::NativeLibraryError(
            error.kind(), QString::fromUtf8(error.what()) +
                              QStringLiteral("\nThe text codec library is often not loaded correctly when this "
                                             "happens.\nIt was opened from ") +
                              exports.library.path() + QLatin1Char('\n') + error.trace().join(QLatin1Char('\n')));
    }
}

}  // namespace

TextCodecLib& TextCodecLib::instance() {
    static TextCodecLib binding;
    return binding;
}

std::int32_t TextCodecLib::contentHash() { return TEXT_CODEC_CONTENT_HASH; }

TextCodecLibApi& TextCodecLib::api() {
    if (!api_)
        throw TextCodecStateError(std::string("the text codec bridge has not been initialised: await "
                                              "TextCodecLib::init() before calling it"));
    return *api_;
}

void TextCodecLib::resetForTests() {
    // The API object shares ownership of the exports, so both pointers must go before the library
    // can be released. References obtained from api() dangle afterwards.
    api_.reset();
    exports_.reset();
}

QCoro::Task<> TextCodecLib::init() {
    // Tests exports_, which is set only after the checks below, so a load that failed in them can
    // be tried again.
    if (exports_) throw TextCodecStateError(std::string("the text codec bridge must not be initialised twice"));
    auto exports = std::make_shared<TextCodecLibApi::Exports>(kLibraryFile);
    exports->library.open();

    // Compared before any other export is called, since with different interface definitions the
    // two sides would misread each other's messages.
    const std::int32_t libraryHash = lookUpExplained(*exports, exports->contentHash)();
    if (libraryHash != TEXT_CODEC_CONTENT_HASH)
        throw TextCodecStateError(QStringLiteral("the text codec library has content hash %1, the application %2: "
                                                 "both sides were built from different interface definitions and "
                                                 "must be rebuilt together")
                                      .arg(libraryHash)
                                      .arg(TEXT_CODEC_CONTENT_HASH));

    // Must precede the asynchronous dispatch, whose answer is posted through this function.
    lookUpExplained(*exports, exports->storePostFunction)(postToPort);
    exports->initPortApi.resolve(exports->library)(reinterpret_cast<const TcHostApi*>(iw::hostApi()));
    const auto dispatchAsync = exports->dispatchAsync.resolve(exports->library);
    std::uint8_t* request = exports->bufferNew.resolve(exports->library)(8);

    // From here on api() works and a second init() is refused, even while the start-up call is
    // still pending.
    exports_ = exports;
    api_ = std::make_unique<TextCodecLibApi>(exports);

    iw::ReceivePort reply;
    // The request has a capacity of 8 and a length of 0: init_app takes no arguments.
    dispatchAsync(TC_FUNCTION_init_app, reply.id(), request, 8, 0);
    const QVariant answer = co_await qCoro(&reply, &iw::ReceivePort::messageReceived);
    const QByteArray bytes = answer.toByteArray();
    // Nothing is returned, but decoding still throws if the library answered with anything other
    // than success.
    decodeResponse<wire::Nothing>(reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::int32_t(bytes.size()),
                                  false);
}

}  // namespace text_codec
