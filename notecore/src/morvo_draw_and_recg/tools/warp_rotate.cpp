// The rotation of whole layer images used by the upgrade of the legacy format.

#include "morvo_draw_and_recg/include/tools/pointer2mat.h"

#include "log/note_log.h"

#include <opencv2/imgproc.hpp>

#include <cmath>
#include <numbers>

namespace notecore {

// Turns by degrees, counter-clockwise when positive, and sizes the output to the turned picture's
// bounding box. A zero angle is handled before the empty check, so an empty input then succeeds
// with an empty output.
bool warpAffineRotate(const cv::Mat& input, cv::Mat& output, float angle) {
    try {
        if (angle == 0.0f) {
            input.copyTo(output);
            return true;
        }
        if (input.empty()) {
            NOTE_LOG(ERROR) << "warpAffineRotate check failed: !inputIm.empty()";
            return false;
        }
        // Padded to the diagonal, so no corner is cut off by the turn.
        const int diagonal = static_cast<int>(std::max(input.rows, input.cols) * 1.414);
        // For 100 rows by 200 columns the diagonal is 282, giving borders of 91 and 41 and a
        // padded square of 282.
        const int padRows = (diagonal - input.rows) / 2;
        const int padColumns = (diagonal - input.cols) / 2;
        cv::Mat padded;
        cv::copyMakeBorder(input, padded, padRows, padRows, padColumns, padColumns, cv::BORDER_CONSTANT, cv::Scalar::all(0));
        const cv::Point2f centre(static_cast<float>(padded.cols / 2), static_cast<float>(padded.rows / 2));
        const cv::Mat turn = cv::getRotationMatrix2D(centre, angle, 1.0);
        cv::Mat rotated;
        cv::warpAffine(padded, rotated, turn, padded.size(), cv::INTER_LINEAR, cv::BORDER_CONSTANT, cv::Scalar::all(0));
        const float radians = angle * std::numbers::pi_v<float> / 180.0f;
        const float cosine = std::fabs(std::cos(radians));
        const float sine = std::fabs(std::sin(radians));
        // In the same example a 90 degree turn gives width 100 and height 200, cut out at x 91 and
        // y 41.
        const int width = static_cast<int>(input.cols * cosine + input.rows * sine);
        const int height = static_cast<int>(input.cols * sine + input.rows * cosine);
        const cv::Rect region((rotated.cols - width) / 2, (rotated.rows - height) / 2, width, height);
        // The factor 1.414 is slightly below the root of two, so a large square at 45 degrees can
        // ask for more than was padded: side 10000 gives 14142 against 14140. Clipping keeps the
        // region valid. The output shares the larger rotated buffer.
        output = rotated(region & cv::Rect(0, 0, rotated.cols, rotated.rows));
        return true;
    } catch (const cv::Exception& error) {
        NOTE_LOG(ERROR) << "warpAffineRotate failed: " << error.what();
        return false;
    }
}

}  // namespace notecore
