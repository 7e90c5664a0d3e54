#pragma once
// Text built inside a fault handler: appended into a buffer given by the caller, without
// allocation, locale or stdio; what does not fit is cut off.

#include <cstddef>
#include <cstdint>

namespace iw::crash::detail {

class SignalSafeText {
public:
    SignalSafeText(char* buffer, std::size_t capacity) : buffer_(buffer), capacity_(capacity) {}

    SignalSafeText& text(const char* part) {
        while (part && *part) put(*part++);
        return *this;
    }
    SignalSafeText& line(const char* part = "") { return text(part).text("\n"); }
    SignalSafeText& decimal(long long number) {
        if (number < 0) {
            put('-');
            return unsignedNumber(0ULL - static_cast<unsigned long long>(number), 10, false, 1);
        }
        return unsignedNumber(static_cast<unsigned long long>(number), 10, false, 1);
    }
    // Lower-case hexadecimal without leading zeros.
    SignalSafeText& hex(unsigned long long number) { return unsignedNumber(number, 16, false, 1); }
    // 16 upper-case hexadecimal digits.
    SignalSafeText& pointer(std::uintptr_t address) { return unsignedNumber(address, 16, true, 16); }

    const char* data() const { return buffer_; }
    std::size_t size() const { return size_; }

private:
    void put(char c) {
        if (size_ < capacity_) buffer_[size_++] = c;
    }
    SignalSafeText& unsignedNumber(unsigned long long number, unsigned base, bool upper, int minDigits) {
        char digits[32];
        int count = 0;
        const char* alphabet = upper ? "0123456789ABCDEF" : "0123456789abcdef";
        do {
            digits[count++] = alphabet[number % base];
            number /= base;
        } while (number != 0 && count < 32);
        while (count < minDigits && count < 32) digits[count++] = '0';
        while (count > 0) put(digits[--count]);
        return *this;
    }

    char* buffer_;
    std::size_t capacity_;
    std::size_t size_ = 0;
};

}  // namespace iw::crash::detail
