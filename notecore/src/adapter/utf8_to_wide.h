#pragma once
// UTF-8 to UTF-16, the form of the wide-character file calls of a Windows build of the adapter.

#include <string>
#include <string_view>

namespace notecore {

// The whole text in UTF-16; every invalid UTF-8 sequence (stray or missing continuation bytes,
// overlong forms, surrogates, values past U+10FFFF) becomes one U+FFFD per maximal invalid
// part. Empty for an empty text. A null pointer converts as an empty text.
std::u16string utf8ToWide(std::string_view text);
std::u16string utf8ToWide(const char* text);

}  // namespace notecore
