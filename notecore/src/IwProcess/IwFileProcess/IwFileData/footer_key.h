#pragma once
// The key of a footer item. Every key the library writes ("PAGE12", "KEYWORD_000100010002",
// "LINKO_00180600003000300040") is kept inside the item, so a footer of a thousand items is read,
// renumbered and dropped without a heap block per key; a longer key, which only a file can
// bring, lives on the heap.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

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
    FooterKey(FooterKey&&) noexcept = default;
    FooterKey& operator=(FooterKey&&) noexcept = default;
    ~FooterKey() = default;

    std::string_view view() const { return heap_ ? std::string_view(*heap_) : std::string_view(inline_, size_); }
    operator std::string_view() const { return view(); }
    std::string str() const { return std::string(view()); }

    std::size_t size() const { return view().size(); }
    bool empty() const { return size() == 0; }
    char front() const { return view().front(); }
    bool starts_with(std::string_view prefix) const { return view().starts_with(prefix); }

    // Overwrites characters in place; the length stays.
    char* data() { return heap_ ? heap_->data() : inline_; }
    // Replaces count characters from at with text, as std::string::replace does.
    void replace(std::size_t at, std::size_t count, std::string_view text) {
        assign(std::string(view()).replace(at, count, text));
    }

    friend bool operator==(const FooterKey& key, std::string_view text) { return key.view() == text; }
    friend std::ostream& operator<<(std::ostream& out, const FooterKey& key) { return out << key.view(); }

private:
    static constexpr std::size_t kInlineCapacity = 30;

    void assign(std::string_view text) {
        if (text.size() > kInlineCapacity) {
            heap_ = std::make_unique<std::string>(text);
            return;
        }
        text.copy(inline_, text.size());  // before the heap text it may view goes
        size_ = static_cast<std::uint8_t>(text.size());
        heap_.reset();
    }

    std::uint8_t size_ = 0;
    char inline_[kInlineCapacity] = {};
    std::unique_ptr<std::string> heap_;
};

}  // namespace notecore
