/*
 * Turns a function number and a request buffer into a response buffer. serve takes ownership of
 * the request, dispatch picks the operation from the call table, and call decodes the arguments,
 * runs it and encodes the answer. A failed Outcome becomes an error response, while an exception
 * becomes a fatal one.
 */
#include "bridge/dispatch.h"

#include "bridge/diagnostics.h"
#include "messages.h"
#include "operations.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>
#include <type_traits>

namespace text_codec::bridge {
namespace {

using wire::Reader;
using wire::Writer;

// Request buffers come from calloc or realloc, so they must go back through free, not delete.
struct FreeBuffer {
    void operator()(std::uint8_t* buffer) const { std::free(buffer); }
};
using OwnedBuffer = std::unique_ptr<std::uint8_t, FreeBuffer>;

Writer responseWriter(TcAction action) {
    Writer writer(nullptr, 0, growBuffer);
    writer.put(static_cast<std::uint8_t>(action));
    return writer;
}

TcResponse finish(Writer& writer) {
    // The length is read first because release resets it to zero.
    const std::int32_t length = writer.length();
    return TcResponse{writer.release(), length};
}

// Reads the operation's arguments in table order, frees the request, runs the operation and
// writes its answer.
template <class Result, class... Arguments>
TcResponse call(Outcome<Result> (*operation)(Arguments...), OwnedBuffer& request, std::int32_t length) {
    Reader reader(request.get(), request ? std::size_t(std::max(length, 0)) : 0);
    // The braces matter: they fix left-to-right evaluation, which keeps the reads in argument
    // order. For compare_strings with "a" and "b" they take 8 + 5 + 5 = 18 bytes, and the success
    // answer is 5 bytes: the action and an int32.
    std::tuple<std::decay_t<Arguments>...> arguments{reader.get<std::decay_t<Arguments>>()...};
    // The decoded arguments are copies, so the request can go before the operation runs.
    request.reset();
    const Outcome<Result> outcome = std::apply(operation, std::move(arguments));
    if (!outcome.ok()) {
        Writer writer = responseWriter(TC_ACTION_ERROR);
        writer.putText(outcome.error());
        return finish(writer);
    }
    Writer writer = responseWriter(TC_ACTION_SUCCESS);
    writer.put(outcome.value());
    return finish(writer);
}

// The table's declared shapes must be the operations' own.
#define TC_UNPAREN(...) __VA_ARGS__
// Each argument list stands in its own parentheses so that its commas do not split the macro call;
// TC_UNPAREN strips them.
#define TC_FUNCTION(number, name, entry, result, arguments)                                                     \
    static_assert(std::is_same_v<decltype(&operations::name), Outcome<result> (*)(TC_UNPAREN arguments)>, \
                  #name " differs from its entry in the call table");
#include "functions.def"
#undef TC_FUNCTION

TcResponse dispatch(Entry entry, std::int32_t function, OwnedBuffer& request, std::int32_t length) {
    switch (function) {
#define TC_FUNCTION(number, name, served, result, arguments) \
    case number:                                             \
        if (entry == Entry::served) return call(&operations::name, request, length); \
        break;
#include "functions.def"
#undef TC_FUNCTION
    }
    // Reached for an unknown number and also for a known one called through the wrong entry; serve
    // turns the throw into a fatal response.
    throw std::logic_error(std::string(messages::kUnreachable));
}

TcResponse fatal(std::string_view message) {
    reportFatal(message);
    Writer writer = responseWriter(TC_ACTION_FATAL);
    writer.putText(message);
    return finish(writer);
}

}  // namespace

TcResponse serve(Entry entry, std::int32_t function, std::uint8_t* request, std::int32_t length) {
    OwnedBuffer owned(request);
    try {
        return dispatch(entry, function, owned, length);
    } catch (const std::exception& error) {
        // Building the fatal response allocates too and can throw again; the fallback is then a
        // response with null bytes.
        try {
            return fatal(error.what());
        } catch (...) {
        }
    } catch (...) {
        try {
            return fatal("unknown error");
        } catch (...) {
        }
    }
    return TcResponse{nullptr, 0};
}

void freeResponse(TcResponse response) { std::free(response.bytes); }

std::uint8_t* growBuffer(std::uint8_t* buffer, std::int32_t oldLength, std::int32_t newLength) {
    if (newLength < 0) return nullptr;
    // At least one byte is requested, since realloc to zero may return null, which callers take as
    // failure. Growing from 8 to 16 clears bytes 8 to 15.
    auto* grown = static_cast<std::uint8_t*>(std::realloc(buffer, std::size_t(std::max(newLength, 1))));
    if (grown != nullptr && newLength > oldLength)
        std::memset(grown + std::max(oldLength, 0), 0, std::size_t(newLength - std::max(oldLength, 0)));
    return grown;
}

}  // namespace text_codec::bridge
