#include "detect/detection_sample.h"

#include <algorithm>

namespace text_codec::operations {
namespace {

// Where a window boundary goes: just after the line feed (and a NUL following it).
std::size_t afterLineFeed(std::string_view data, std::size_t lineFeed) {
    std::size_t boundary = lineFeed + 1;
    if (boundary < data.size() && data[boundary] == '\0') ++boundary;
    return boundary;
}

// data[begin, end) with each cut edge moved to a line boundary: a start after the window's first
// line feed, an end after its last, when that line feed lies in the quarter of the window next
// to the edge (a text of long lines keeps its cut there). The data's own start and end stay.
std::string_view lineAligned(std::string_view data, std::size_t begin, std::size_t end) {
    const std::string_view window = data.substr(begin, end - begin);
    const std::size_t edge = window.size() / 4;
    std::size_t from = begin, to = end;
    if (begin != 0) {
        const std::size_t first = window.find('\n');
        if (first < edge) from = afterLineFeed(data, begin + first);
    }
    const std::size_t last = end < data.size() ? window.rfind('\n') : std::string_view::npos;
    if (last != std::string_view::npos && last >= window.size() - edge)
        to = std::min(afterLineFeed(data, begin + last), end);
    return data.substr(from, to - from);
}

}  // namespace

std::string detectionSample(std::string_view data) {
    if (data.size() <= kSampleHead) return std::string(data);
    std::string sample(lineAligned(data, 0, kSampleHead));
    if (data.size() > kSampleWindowsFrom) {
        const std::size_t middle = data.size() / 2 - kSampleWindow / 2;
        sample += lineAligned(data, middle, middle + kSampleWindow);
        sample += lineAligned(data, data.size() - kSampleWindow, data.size());
    }
    return sample;
}

}  // namespace text_codec::operations
