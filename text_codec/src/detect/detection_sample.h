#pragma once
// The bytes the charset detectors look at: the first 64 KiB, and for a file over 1 MiB also
// 16 KiB from its middle and 16 KiB from its end. The detectors' cost grows with what they are
// fed (seconds for a few megabytes of binary data), while a text's charset shows in its first
// kilobytes; the two later windows catch a file whose start is plain ASCII.

#include <cstddef>
#include <string>
#include <string_view>

namespace text_codec::operations {

inline constexpr std::size_t kSampleHead = 64 * 1024;
inline constexpr std::size_t kSampleWindow = 16 * 1024;
inline constexpr std::size_t kSampleWindowsFrom = 1024 * 1024;

// The data itself when it is no longer than the head. Where a window cuts the data it is moved to
// just after a line feed near the cut, so no character is cut in two in the ASCII-compatible
// multi-byte charsets, whose sequences never hold the byte 0A (a NUL right after the line feed
// goes with it, keeping UTF-16LE text in step); a cut character would make a detector drop the
// right charset.
std::string detectionSample(std::string_view data);

}  // namespace text_codec::operations
