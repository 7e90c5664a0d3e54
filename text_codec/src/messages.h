#pragma once
// Every text the library answers, in one place: callers show or match them as they stand.

#include <string>
#include <string_view>

namespace text_codec::messages {

inline constexpr std::string_view kNothingDetected = "无法检测到有效的字符编码";
inline constexpr std::string_view kDetectionLine = "原始检测结果: encoding='";
inline constexpr std::string_view kDecodeFailedSuffix = "解码失败";
inline constexpr std::string_view kFallbackTag = "whatwg";
inline constexpr std::string_view kDetectorTag = "uchardet";
inline constexpr std::string_view kUnreachable = "internal error: entered unreachable code";
inline constexpr std::string_view kInvalidHandle = "Invalid collator handle";
inline constexpr std::string_view kInvalidDecoderHandle = "Invalid decoder handle";
inline constexpr std::string_view kInvalidCodePoint = "Invalid Unicode code point";
inline constexpr std::string_view kCollatorFailed = "Failed to initialize collator";

// "<label>解码失败": a decoder of the label table failed.
inline std::string tableDecodeFailed(std::string_view label) { return std::string(label) + std::string(kDecodeFailedSuffix); }

// "whatwg 不支持的编码: <label>": the standard lists no encoding of that label.
inline std::string unsupportedLabel(std::string_view label) {
    return std::string(kFallbackTag) + " 不支持的编码: " + std::string(label);
}

// "whatwg 解码失败，编码: <label>": the data held malformed sequences.
inline std::string fallbackDecodeFailed(std::string_view label) {
    return std::string(kFallbackTag) + " 解码失败，编码: " + std::string(label);
}

inline std::string invalidLocale(std::string_view description) { return "Invalid locale: " + std::string(description); }

inline std::string invalidStrength(std::string_view strength) {
    return "Invalid strength value: " + std::string(strength);
}

}  // namespace text_codec::messages
