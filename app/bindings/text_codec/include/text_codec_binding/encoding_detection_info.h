#pragma once
// A detection result: the charset name, the detector's confidence (its single-precision value
// widened) and the language name.

#include <QHashFunctions>
#include <QString>

namespace text_codec {

struct EncodingDetectionInfo {
    QString encoding;
    double confidence = 0;
    QString language;

    friend bool operator==(const EncodingDetectionInfo&, const EncodingDetectionInfo&) = default;
};

inline size_t qHash(const EncodingDetectionInfo& info, size_t seed = 0) noexcept {
    return ::qHash(info.encoding, seed) ^ ::qHash(info.confidence, seed) ^ ::qHash(info.language, seed);
}

}  // namespace text_codec
