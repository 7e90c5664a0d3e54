#include "morvo_draw_and_recg/include/tools/area_resize.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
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
    // Per target row: the covered source rows weighted into one row (contiguous, so it
    // vectorises), then that row's columns weighted into the target's. The first covered row
    // sets the sums, so they need no clearing.
    cv::parallel_for_(cv::Range(0, size.height), [&](const cv::Range& range) {
        cv::Mat column(1, sourceValues, CV_32F);
        cv::Mat weighted(1, sourceValues, CV_32F);
        std::vector<float> total(static_cast<std::size_t>(rowValues));
        for (int y = range.start; y < range.end; ++y) {
            const auto [first, last] = rowRanges[std::size_t(y)];
            for (std::size_t r = first; r < last; ++r) {
                const cv::Mat in(1, sourceValues, CV_8U, const_cast<unsigned char*>(source.ptr<unsigned char>(rows[r].source)));
                if (r == first) {
                    in.convertTo(column, CV_32F, rows[r].weight);
                } else {
                    in.convertTo(weighted, CV_32F, rows[r].weight);
                    column += weighted;
                }
            }
            std::fill(total.begin(), total.end(), 0.0f);
            const float* sums = column.ptr<float>();
            for (const Share& share : columns) {
                float* out = total.data() + std::size_t(share.target) * channels;
                const float* in = sums + std::size_t(share.source) * channels;
                for (int c = 0; c < channels; ++c) out[c] += share.weight * in[c];
            }
            unsigned char* out = result.ptr<unsigned char>(y);
            for (int i = 0; i < rowValues; ++i) out[i] = cv::saturate_cast<unsigned char>(total[std::size_t(i)]);
        }
    });
    target = result;
}

}  // namespace notecore
