#pragma once
// The key of a footer item. Every key the library writes ("PAGE12", "KEYWORD_000100010002",
// "LINKO_00180600003000300040") is kept inside the item, so a footer of a thousand items is read,
// renumbered and dropped without a heap block per key; a longer key, which only a file can
// bring, lives on the heap.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>

namespace notecore {

class FooterKey {
public:
    FooterKey() = default;
    FooterKey(std::string_view text) { assign(text); }
    FooterKey(const char* text) : FooterKey(std::string_view(text)) {}
    FooterKey(const std::string& text) : FooterKey(std::string_view(text)) {}
    FooterKey(const FooterKey& other) : FooterKey(other.view()) {}
    FooterKey& operator=(const FooterKey& other) {
        if (this != &other) assign(other.view());
        return *this;
    }
    // A move copies the inline bytes and takes over the heap text: the sorts of a long footer
    // move every item once.
    FooterKey(FooterKey&& other) noexcept { take(other); }
    FooterKey& operator=(FooterKey&& other) noexcept {
        if (this != &other) {
            delete[] heap_;
            take(other);
        }
        return *this;
    }
    ~FooterKey() { delete[] heap_; }

    std::string_view view() const { return {heap_ ? heap_ : inline_, size_}; }
    operator std::string_view() const { return view(); }
    std::string str() const { return std::string(view()); }

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    char front() const { return view().front(); }
    // The first byte rules most prefixes out without comparing the rest.
    bool starts_with(std::string_view prefix) const {
        return prefix.empty() || (size_ != 0 && front() == prefix.front() && view().starts_with(prefix));
    }

    // Overwrites characters in place; the length stays.
    char* data() { return heap_ ? heap_ : inline_; }
    // Replaces count characters from at with text, as std::string::replace does.
    void replace(std::size_t at, std::size_t count, std::string_view text) {
        assign(std::string(view()).replace(at, count, text));
    }

    friend bool operator==(const FooterKey& key, std::string_view text) { return key.view() == text; }
    friend std::ostream& operator<<(std::ostream& out, const FooterKey& key) { return out << key.view(); }

private:
    static constexpr std::size_t kInlineCapacity = 28;

    void assign(std::string_view text) {
        char* heap = text.size() > kInlineCapacity ? new char[text.size()] : nullptr;
        text.copy(heap ? heap : inline_, text.size());  // before the heap text it may view goes
        delete[] heap_;
        heap_ = heap;
        size_ = static_cast<std::uint32_t>(text.size());
    }
    void take(FooterKey& other) noexcept {
        std::memcpy(inline_, other.inline_, kInlineCapacity);
        size_ = other.size_;
        heap_ = std::exchange(other.heap_, nullptr);
        other.size_ = 0;
    }

    std::uint32_t size_ = 0;
    char inline_[kInlineCapacity] = {};
    char* heap_ = nullptr;
};

}  // namespace notecore
