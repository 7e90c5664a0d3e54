#pragma once
// Text of the plugin's channel (UTF-8) turned into paths (UTF-16) and back.

#include <string>
#include <string_view>

namespace iw::overlay {

// UTF-16 of the UTF-8 text; a sequence that is not UTF-8 becomes U+FFFD, as the system's
// conversion does without the flag that rejects invalid characters.
std::u16string Utf8ToWide(std::string_view text);
// UTF-8 of the UTF-16 text; an unpaired surrogate becomes U+FFFD.
std::string WideToUtf8(std::u16string_view text);

}  // namespace iw::overlay
