#include "morvo_draw_and_recg/include/tools/area_resize.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <vector>

namespace notecore {
namespace {

// One source index's share of one target index.
struct Share {
    int target;
    int source;
    float weight;  // covered fraction / scale
};

// The shares of a shrink from sourceLength to targetLength, ordered by target, then source.
std::vector<Share> sharesOf(int sourceLength, int targetLength) {
    const double scale = double(sourceLength) / targetLength;
    std::vector<Share> shares;
    shares.reserve(std::size_t(sourceLength) + std::size_t(targetLength) * 2);
    for (int target = 0; target < targetLength; ++target) {
        const double start = target * scale;
        const double end = std::min(start + scale, double(sourceLength));
        for (int source = int(std::floor(start)); source < sourceLength && source < end; ++source) {
            const double covered = std::min(end, source + 1.0) - std::max(start, double(source));
            if (covered > 1e-9) shares.push_back({target, source, float(covered / scale)});
        }
    }
    return shares;
}

// Per target index, the range of its shares.
std::vector<std::pair<std::size_t, std::size_t>> rangesOf(const std::vector<Share>& shares, int targetLength) {
    std::vector<std::pair<std::size_t, std::size_t>> ranges(std::size_t(targetLength), {0, 0});
    for (std::size_t index = 0; index < shares.size(); ++index) {
        auto& range = ranges[std::size_t(shares[index].target)];
        if (range.first == range.second) range.first = index;
        range.second = index + 1;
    }
    return ranges;
}

// Source values weighed into row sums: combine(sum, value * weight) for each. Done in blocks of
// a fixed length, which the compiler turns into vector code already at -O2; the rest one by
// one. Each lane does the float operations the plain loop does, so the sums are the same.
constexpr int kBlock = 16;

constexpr auto setSum = [](float& sum, float value) { sum = value; };
constexpr auto addToSum = [](float& sum, float value) { sum += value; };

template <typename Combine>
void weighRow(const unsigned char* __restrict values, float weight, float* __restrict sums, int count,
              Combine combine) {
    int index = 0;
    for (; index + kBlock <= count; index += kBlock)
        for (int offset = 0; offset < kBlock; ++offset)
            combine(sums[index + offset], float(values[index + offset]) * weight);
    for (; index < count; ++index) combine(sums[index], float(values[index]) * weight);
}

// The row sums' columns weighed into the target row's totals. A channel count known when
// compiling (std::integral_constant) lets the compiler weigh a pixel's channels at once.
template <typename Channels>
void weighColumns(const std::vector<Share>& columns, const float* __restrict sums, float* __restrict totals,
                  Channels channels) {
    for (const Share& share : columns) {
        float* out = totals + std::size_t(share.target) * channels;
        const float* in = sums + std::size_t(share.source) * channels;
        for (int c = 0; c < channels; ++c) out[c] += share.weight * in[c];
    }
}

void weighColumns(const std::vector<Share>& columns, const float* sums, float* totals, int channels) {
    switch (channels) {
    case 1: return weighColumns(columns, sums, totals, std::integral_constant<int, 1>());
    case 3: return weighColumns(columns, sums, totals, std::integral_constant<int, 3>());
    case 4: return weighColumns(columns, sums, totals, std::integral_constant<int, 4>());
    default: return weighColumns<int>(columns, sums, totals, channels);
    }
}

}  // namespace

void resizeArea(const cv::Mat& source, cv::Mat& target, cv::Size size) {
    if (source.depth() != CV_8U || size.width <= 0 || size.height <= 0 || size.width > source.cols ||
        size.height > source.rows) {
        cv::resize(source, target, size, 0, 0, cv::INTER_AREA);
        return;
    }
    const int channels = source.channels();
    const std::vector<Share> columns = sharesOf(source.cols, size.width);
    const std::vector<Share> rows = sharesOf(source.rows, size.height);
    const auto rowRanges = rangesOf(rows, size.height);
    cv::Mat result(size, source.type());
    const int sourceValues = source.cols * channels;
    const int rowValues = size.width * channels;
    // Per target row: the covered source rows weighted into one row of sums, then that row's
    // columns weighted into the target's. The first covered row sets the sums, so they need no
    // clearing.
    cv::parallel_for_(cv::Range(0, size.height), [&](const cv::Range& range) {
        std::vector<float> sums(static_cast<std::size_t>(sourceValues));
        std::vector<float> totals(static_cast<std::size_t>(rowValues));
        for (int y = range.start; y < range.end; ++y) {
            const auto [first, last] = rowRanges[std::size_t(y)];
            for (std::size_t r = first; r < last; ++r) {
                const unsigned char* values = source.ptr<unsigned char>(rows[r].source);
                if (r == first) weighRow(values, rows[r].weight, sums.data(), sourceValues, setSum);
                else weighRow(values, rows[r].weight, sums.data(), sourceValues, addToSum);
            }
            std::fill(totals.begin(), totals.end(), 0.0f);
            weighColumns(columns, sums.data(), totals.data(), channels);
            unsigned char* out = result.ptr<unsigned char>(y);
            for (int i = 0; i < rowValues; ++i) out[i] = cv::saturate_cast<unsigned char>(totals[std::size_t(i)]);
        }
    });
    target = result;
}

}  // namespace notecore
