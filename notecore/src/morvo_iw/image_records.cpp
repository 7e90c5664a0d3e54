/*
 * Turns pictures into CNoteImage records whose pixel buffer comes from malloc, so whoever receives
 * a record must release it with free. scaledImageRecord chains the steps: scaledSize works out the
 * target, resizedArea scales the picture and imageRecordOf writes its pixels into the new buffer.
 * A refused ratio ends the chain early with an empty record.
 */
#include "morvo_iw/image_records.h"

#include "log/note_log.h"
#include "morvo_draw_and_recg/include/tools/area_resize.h"
#include "morvo_draw_and_recg/include/tools/pointer2mat.h"

#include <cstdlib>
#include <new>

namespace notecore {

std::optional<cv::Size> scaledSize(cv::Size size, float ratio) {
    const float width = static_cast<float>(size.width) * ratio;
    const float height = static_cast<float>(size.height) * ratio;
    // Compared as floats first, so a huge or NaN product never reaches the conversion.
    if (!(width >= 1.0f && height >= 1.0f && width < 65536.0f && height < 65536.0f)) {
        NOTE_LOG(ERROR) << "ratio error";
        return std::nullopt;
    }
    // The casts drop the fraction: 101 x 51 at ratio 0.5 gives 50.5 x 25.5, hence 50 x 25.
    return cv::Size(static_cast<int>(width), static_cast<int>(height));
}

cv::Mat resizedArea(const cv::Mat& picture, cv::Size size) {
    if (picture.size() == size) return picture;
    cv::Mat resized;
    resizeArea(picture, resized, size);
    return resized;
}

CNoteImage imageRecordOf(const cv::Mat& picture, std::int32_t status) {
    // Widened before multiplying, so the product is not computed in int.
    const std::size_t pixels = std::size_t(picture.cols) * std::size_t(picture.rows);
    auto* buffer = static_cast<std::uint32_t*>(std::malloc(pixels * sizeof(std::uint32_t)));
    if (buffer == nullptr) throw std::bad_alloc();
    matToArgbInts(picture, buffer);
    CNoteImage record = emptyImageRecord();
    record.pixel = buffer;
    record.width = picture.cols;
    record.height = picture.rows;
    record.status = status;
    return record;
}

CNoteImage scaledImageRecord(const cv::Mat& picture, float ratio) {
    const auto size = scaledSize(picture.size(), ratio);
    if (!size) return emptyImageRecord();
    return imageRecordOf(resizedArea(picture, *size), 1);
}

}  // namespace notecore
