#pragma once
// JPEG in memory, for the covers a note stores as JPEG and the "cover.jpg" pictures written from
// them. libjpeg reports errors through a jump out of the codec, so each call keeps its codec
// state in plain C records and releases them on every way out.

#include <opencv2/core.hpp>

#include <vector>

namespace notecore {

// Whether the bytes start as a JPEG stream does (FF D8 FF).
bool looksLikeJpeg(const std::vector<unsigned char>& bytes);
// 8UC1 as grey, 8UC3 (BGR) or 8UC4 (BGRA, alpha dropped) as colour, quality 95; false for any
// other matrix or when encoding fails.
bool encodeJpeg(const cv::Mat& matrix, std::vector<unsigned char>& bytes);
// JPEG bytes into a new 8UC1 (grey stream, or flag kReadGrayscale) or 8UC3 BGR matrix; empty
// when the bytes do not decode.
cv::Mat decodeJpeg(const std::vector<unsigned char>& bytes, int flags);

}  // namespace notecore
