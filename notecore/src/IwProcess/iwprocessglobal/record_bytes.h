#pragma once
// Little-endian reads and writes of the fixed-width values of stroke records. RecordCursor is
// the one bounded cursor every record reader goes through: each read checks the bytes that
// remain, and a read that does not fit changes nothing and gives false. A reader that has
// checked a whole run of values at once takes the run and decodes it with loadLittleEndian.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>

namespace notecore {

// The value stored little-endian at bytes; the caller has checked that they are there.
template <typename Integer>
Integer loadLittleEndian(const unsigned char* bytes) {
    using Unsigned = std::make_unsigned_t<Integer>;
    Unsigned bits = 0;
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(&bits, bytes, sizeof bits);  // one load
    } else {
        for (std::size_t at = 0; at < sizeof(Unsigned); ++at) {
            bits |= static_cast<Unsigned>(static_cast<Unsigned>(bytes[at]) << (8 * at));
        }
    }
    return static_cast<Integer>(bits);
}

class RecordCursor {
public:
    RecordCursor(const unsigned char* data, std::size_t size) : data_(data), size_(data ? size : 0) {}

    std::size_t remaining() const { return size_ - position_; }
    bool has(std::size_t bytes) const { return remaining() >= bytes; }
    // Whether count items of itemSize bytes lie in what remains; false for a negative count.
    bool fits(std::int64_t count, std::size_t itemSize) const {
        return count >= 0 && (itemSize == 0 || static_cast<std::uint64_t>(count) <= remaining() / itemSize);
    }

    bool skip(std::size_t bytes) {
        if (!has(bytes)) return false;
        position_ += bytes;
        return true;
    }
    // Where the next bytes begin, after passing over them; nullptr, and nothing passed, when
    // fewer remain.
    const unsigned char* take(std::size_t bytes) {
        const unsigned char* run = data_ + position_;
        return skip(bytes) ? run : nullptr;
    }
    bool readUint8(std::uint8_t& value) { return readLittleEndian(value); }
    bool readInt16(std::int16_t& value) { return readLittleEndian(value); }
    bool readUint16(std::uint16_t& value) { return readLittleEndian(value); }
    bool readInt32(std::int32_t& value) { return readLittleEndian(value); }
    bool readUint32(std::uint32_t& value) { return readLittleEndian(value); }
    bool readFloat32(float& value) {
        std::uint32_t bits = 0;
        if (!readLittleEndian(bits)) return false;
        value = std::bit_cast<float>(bits);
        return true;
    }
    bool readFloat64(double& value) {
        std::uint64_t bits = 0;
        if (!readLittleEndian(bits)) return false;
        value = std::bit_cast<double>(bits);
        return true;
    }
    // Replaces text with the next size bytes.
    bool readBytes(std::string& text, std::size_t size) {
        if (!has(size)) return false;
        text.assign(reinterpret_cast<const char*>(data_ + position_), size);
        position_ += size;
        return true;
    }
    // A text slot of slotSize bytes: the text up to its first zero byte, or all of the slot.
    bool readTextSlot(std::string& text, std::size_t slotSize) {
        if (!has(slotSize)) return false;
        const auto* slot = data_ + position_;
        const auto* zero = static_cast<const unsigned char*>(std::memchr(slot, 0, slotSize));
        text.assign(reinterpret_cast<const char*>(slot), zero ? static_cast<std::size_t>(zero - slot) : slotSize);
        position_ += slotSize;
        return true;
    }

private:
    template <typename Integer>
    bool readLittleEndian(Integer& value) {
        const unsigned char* bytes = take(sizeof(Integer));
        if (!bytes) return false;
        value = loadLittleEndian<Integer>(bytes);
        return true;
    }

    const unsigned char* data_;
    std::size_t size_;
    std::size_t position_ = 0;
};

// Writes fixed-width values one after another into a buffer the caller sized exactly.
class RecordWriter {
public:
    explicit RecordWriter(unsigned char* buffer) : at_(buffer) {}

    void putUint8(std::uint8_t value) { putLittleEndian(value); }
    void putInt16(std::int16_t value) { putLittleEndian(value); }
    void putUint16(std::uint16_t value) { putLittleEndian(value); }
    void putInt32(std::int32_t value) { putLittleEndian(value); }
    void putFloat32(float value) { putLittleEndian(std::bit_cast<std::uint32_t>(value)); }
    void putFloat64(double value) { putLittleEndian(std::bit_cast<std::uint64_t>(value)); }
    void putBytes(const void* bytes, std::size_t size) {
        if (size == 0) return;
        std::memcpy(at_, bytes, size);
        at_ += size;
    }
    // A count or length word; every size the format allows fits an int32.
    void putCount(std::size_t count) { putInt32(static_cast<std::int32_t>(count)); }

private:
    template <typename Integer>
    void putLittleEndian(Integer value) {
        const auto bits = static_cast<std::make_unsigned_t<Integer>>(value);
        for (std::size_t at = 0; at < sizeof(Integer); ++at) *at_++ = static_cast<unsigned char>(bits >> (8 * at));
    }

    unsigned char* at_;
};

}  // namespace notecore
