#pragma once
// The application's door to libtext_codec.so: loading it beside the program, checking that it
// was built from the same call table, running its set-up, and one method per operation. Used
// on the UI thread; every call but the set-up is synchronous, and SyncEntries carry a call to
// a worker thread.

#include "text_codec/text_codec.h"
#include "text_codec/value_codec.hpp"

#include <QCoro/QCoroTask>
#include <QString>

#include <cstdint>
#include <memory>
#include <string>

namespace text_codec {

// One method per operation of the library: serialise, dispatch, decode the response.
class TextCodecLibApi {
public:
    struct Exports;
    explicit TextCodecLibApi(std::shared_ptr<Exports> exports);

    // The library's entry points of a synchronous call. Looked up on the binding's thread (the
    // lookup is not thread-safe); a copy calls the library from any thread, whose operations
    // keep no state between calls.
    struct SyncEntries {
        decltype(&::tc_dispatch_sync) dispatch;
        decltype(&::tc_free_response) freeResponse;
        decltype(&::tc_buffer_new) bufferNew;
        decltype(&::tc_buffer_resize) bufferResize;
    };
    SyncEntries syncEntries();
    static wire::DetectionRecord detectEncodingOnly(const SyncEntries& entries, const void* bytes, std::size_t length);

    std::int32_t compareStrings(std::uint64_t handle, const std::string& left, const std::string& right);
    wire::Bytes collationKey(std::uint64_t handle, const std::string& text);
    std::uint64_t createCollator(const std::string& locale, bool numeric, const std::string& strength,
                                 bool ignorePunctuation);
    std::string decodeWithEncoding(const void* bytes, std::size_t length, const std::string& label);
    std::uint64_t createStreamDecoder(const std::string& label);
    std::string decodeStreamBlock(std::uint64_t handle, const void* bytes, std::size_t length, bool last);
    void freeStreamDecoder(std::uint64_t handle);
    wire::DetectionRecord detectEncodingOnly(const void* bytes, std::size_t length);
    void freeCollator(std::uint64_t handle);
    bool isDigit(std::uint32_t codePoint);
    bool isLetter(std::uint32_t codePoint);

private:
    template <class Result, class... Arguments>
    static Result call(const SyncEntries& entries, std::int32_t function, const Arguments&... arguments);
    template <class Result, class... Arguments>
    Result call(std::int32_t function, const Arguments&... arguments);

    std::shared_ptr<Exports> exports_;
};

class TextCodecLib {
public:
    // The main execution context's binding.
    static TextCodecLib& instance();

    // Loads the library from the native-library folder, checks its content hash, binds the
    // posting function and the port table, and completes when the library's set-up answered.
    // Throws TextCodecStateError when called twice, the loader's error for a missing library.
    QCoro::Task<> init();

    bool isInitialised() const { return api_ != nullptr; }
    // Throws TextCodecStateError until init has bound the library.
    TextCodecLibApi& api();

    // The interface's content hash this application was built with.
    static std::int32_t contentHash();

    // Forgets the state, for tests that initialise again in one process.
    void resetForTests();

private:
    std::shared_ptr<TextCodecLibApi::Exports> exports_;
    std::unique_ptr<TextCodecLibApi> api_;
};

}  // namespace text_codec
