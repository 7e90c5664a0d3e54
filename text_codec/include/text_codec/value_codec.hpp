#pragma once
// The values the text codec's bridge carries, and their byte form: little-endian integers and
// floats packed without gaps, a bool as one byte, a text or byte list as a u32 count and its
// bytes, a text list as a u32 count and its texts. The library and the application's binding
// both read and write messages with these two classes.

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace text_codec::wire {

using Bytes = std::vector<std::uint8_t>;
using TextList = std::vector<std::string>;

// Bytes the caller holds, written as a byte list without being copied first.
struct ByteView {
    const void* data;
    std::size_t size;
};

// The payload of an operation that answers nothing.
struct Nothing {
    friend bool operator==(Nothing, Nothing) = default;
};

// What detection answers: the charset name, the detector's confidence and the language name.
struct DetectionRecord {
    std::string encoding;
    float confidence = 0;
    std::string language;
    friend bool operator==(const DetectionRecord&, const DetectionRecord&) = default;
};

static_assert(std::endian::native == std::endian::little, "the byte form is the machine's own order");

// A message that ends before all its values were read.
class ShortMessage : public std::runtime_error {
public:
    ShortMessage() : std::runtime_error("message ended before all of its values were read") {}
};

// Appends values to a byte buffer that grows through the given function (the library's own
// allocator, or the library's resize export on the binding's side).
class Writer {
public:
    using Grow = std::uint8_t* (*)(std::uint8_t* buffer, std::int32_t oldLength, std::int32_t newLength);

    Writer(std::uint8_t* buffer, std::int32_t capacity, Grow grow) : buffer_(buffer), capacity_(capacity), grow_(grow) {}

    std::uint8_t* buffer() const { return buffer_; }
    std::int32_t capacity() const { return capacity_; }
    std::int32_t length() const { return length_; }
    // Hands the buffer over; the writer holds none afterwards.
    std::uint8_t* release() {
        std::uint8_t* buffer = buffer_;
        buffer_ = nullptr;
        capacity_ = length_ = 0;
        return buffer;
    }

    template <class T>
    void put(const T& value) {
        if constexpr (std::is_same_v<T, bool>) {
            const std::uint8_t byte = value ? 1 : 0;
            append(&byte, 1);
        } else if constexpr (std::is_arithmetic_v<T>) {
            append(&value, sizeof value);
        } else if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, Bytes>) {
            putCount(value.size());
            append(value.data(), value.size());
        } else if constexpr (std::is_same_v<T, ByteView>) {
            putBytes(value.data, value.size);
        } else if constexpr (std::is_same_v<T, TextList>) {
            putCount(value.size());
            for (const std::string& text : value) put(text);
        } else if constexpr (std::is_same_v<T, DetectionRecord>) {
            put(value.encoding);
            put(value.confidence);
            put(value.language);
        } else {
            static_assert(std::is_same_v<T, Nothing>, "no byte form for this type");
        }
    }

    void putText(std::string_view text) {
        putCount(text.size());
        append(text.data(), text.size());
    }

    // A byte list from memory the caller holds, without a copy of its own first.
    void putBytes(const void* bytes, std::size_t count) {
        putCount(count);
        append(bytes, count);
    }

private:
    void putCount(std::size_t count) {
        if (count > 0x7FFFFFF0u) throw std::length_error("value too large for a message");
        put(static_cast<std::uint32_t>(count));
    }

    void append(const void* bytes, std::size_t count) {
        if (count == 0) return;
        const std::size_t needed = std::size_t(length_) + count;
        if (needed > 0x7FFFFFF0u) throw std::length_error("message too large");
        if (needed > std::size_t(capacity_)) {
            std::size_t grown = std::max<std::size_t>(8, std::size_t(capacity_));
            while (grown < needed) grown = std::min<std::size_t>(grown * 2, 0x7FFFFFF0u);
            std::uint8_t* bigger = grow_(buffer_, capacity_, std::int32_t(grown));
            if (bigger == nullptr) throw std::bad_alloc();
            buffer_ = bigger;
            capacity_ = std::int32_t(grown);
        }
        std::memcpy(buffer_ + length_, bytes, count);
        length_ = std::int32_t(needed);
    }

    std::uint8_t* buffer_;
    std::int32_t capacity_;
    std::int32_t length_ = 0;
    Grow grow_;
};

// Reads values from a byte range in order; throws ShortMessage when the bytes run out.
class Reader {
public:
    Reader(const std::uint8_t* bytes, std::size_t length) : bytes_(bytes), length_(length) {}

    std::size_t remaining() const { return length_ - position_; }

    template <class T>
    T get() {
        if constexpr (std::is_same_v<T, bool>) {
            return take(1)[0] != 0;
        } else if constexpr (std::is_arithmetic_v<T>) {
            T value;
            std::memcpy(&value, take(sizeof value), sizeof value);
            return value;
        } else if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, Bytes>) {
            const std::uint32_t count = get<std::uint32_t>();
            const std::uint8_t* data = take(count);
            return T(data, data + count);
        } else if constexpr (std::is_same_v<T, TextList>) {
            const std::uint32_t count = get<std::uint32_t>();
            TextList texts;
            for (std::uint32_t i = 0; i < count; ++i) texts.push_back(get<std::string>());
            return texts;
        } else if constexpr (std::is_same_v<T, DetectionRecord>) {
            DetectionRecord record;
            record.encoding = get<std::string>();
            record.confidence = get<float>();
            record.language = get<std::string>();
            return record;
        } else {
            static_assert(std::is_same_v<T, Nothing>, "no byte form for this type");
            return Nothing{};
        }
    }

private:
    const std::uint8_t* take(std::size_t count) {
        if (count > remaining()) throw ShortMessage();
        const std::uint8_t* data = bytes_ + position_;
        position_ += count;
        return data;
    }

    const std::uint8_t* bytes_;
    std::size_t length_;
    std::size_t position_ = 0;
};

}  // namespace text_codec::wire
