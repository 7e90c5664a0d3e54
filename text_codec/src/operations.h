#pragma once
// The library's operations as plain C++ functions, one per entry of the call table. Each answers
// its payload, or an Outcome carrying the error text that the bridge sends as action 1. An
// exception that escapes one is a fatal error of the call (action 3).

#include "text_codec/value_codec.hpp"

#include <cstdint>
#include <string>
#include <utility>
#include <variant>

namespace text_codec {

// A payload or an operation's error text.
template <class T>
class Outcome {
public:
    Outcome(T value) : value_(std::move(value)) {}
    static Outcome failure(std::string text) { return Outcome(Failure{std::move(text)}); }

    bool ok() const { return std::holds_alternative<T>(value_); }
    const T& value() const { return std::get<T>(value_); }
    T& value() { return std::get<T>(value_); }
    const std::string& error() const { return std::get<Failure>(value_).text; }

private:
    struct Failure {
        std::string text;
    };
    explicit Outcome(Failure failure) : value_(std::move(failure)) {}
    std::variant<T, Failure> value_;
};

namespace operations {

Outcome<std::int32_t> compare_strings(std::uint64_t handle, std::string left, std::string right);
// The collator's sort key of the text: two keys compare byte by byte as compare_strings compares
// their texts.
Outcome<wire::Bytes> collation_key(std::uint64_t handle, std::string text);
Outcome<std::uint64_t> create_collator(std::string locale, bool numeric, std::string strength, bool ignorePunctuation);
Outcome<std::string> decode_with_encoding(wire::Bytes data, std::string label);
Outcome<std::uint64_t> create_stream_decoder(std::string label);
Outcome<std::string> decode_stream_block(std::uint64_t handle, wire::Bytes block, bool last);
Outcome<wire::Nothing> free_stream_decoder(std::uint64_t handle);
Outcome<wire::DetectionRecord> detect_encoding_only(wire::Bytes data);
Outcome<wire::Nothing> free_collator(std::uint64_t handle);
Outcome<wire::TextList> get_supported_encodings();
Outcome<std::string> greet(std::string name);
Outcome<wire::Nothing> init_app();
Outcome<bool> is_digit(std::uint32_t codePoint);
Outcome<bool> is_letter(std::uint32_t codePoint);

}  // namespace operations
}  // namespace text_codec
