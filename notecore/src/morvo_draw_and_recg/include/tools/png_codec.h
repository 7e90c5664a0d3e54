#pragma once
// PNG in memory, the format of the library's own image files. OpenCV's image codecs are not
// used: Debian's build of them loads GDAL and with it the plain libsqlite3, which must not share
// a process with SQLCipher.

#include <opencv2/core.hpp>

#include <vector>

namespace notecore {

// Decode flags, with the values of OpenCV's IMREAD_ flags of the same meaning.
inline constexpr int kReadUnchanged = -1;  // grey, BGR or BGRA as stored
inline constexpr int kReadGrayscale = 0;   // 8UC1
inline constexpr int kReadColor = 1;       // 8UC3 BGR

// How hard the encoder works. Compact chooses each row's filter for the smallest stream;
// Quick leaves rows unfiltered and compresses less: several times faster, for a somewhat
// larger file. Quick suits pictures that are made often and only shown (thumbnails, covers).
enum class PngEffort { Compact, Quick };

// 8UC1, 8UC3 (BGR) or 8UC4 (BGRA) into PNG bytes; false for any other matrix.
bool encodePng(const cv::Mat& matrix, std::vector<unsigned char>& bytes, PngEffort effort = PngEffort::Compact);
// PNG bytes into a new 8-bit matrix by the flags (any other flag reads as kReadUnchanged);
// empty when the bytes are no PNG.
cv::Mat decodePng(const std::vector<unsigned char>& bytes, int flags);

}  // namespace notecore
