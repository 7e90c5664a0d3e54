// Image files by UTF-8 path, decoded and encoded in memory.

#include "morvo_draw_and_recg/include/tools/pointer2mat.h"

#include "IwProcess/iwgenericsfunction/path_text.h"
#include "IwProcess/iwprocessglobal/iw_stream.h"
#include "adapter/system_calls.h"
#include "log/note_log.h"
#include "morvo_draw_and_recg/include/tools/jpeg_codec.h"
#include "morvo_draw_and_recg/include/tools/png_codec.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <vector>

namespace notecore {
namespace {

// Call this straight after the failed open: errno is copied first because writing the log line may
// itself change it.
void logOpenFailure(const char* label, const std::string& path) {
    const int error = errno;
    NOTE_LOG(ERROR) << label << path << " errno:" << error << "," << std::strerror(error);
}

std::string lowerCase(std::string text) {
    // tolower is undefined for negative values other than EOF, and where char is signed the
    // non-ASCII bytes of a UTF-8 path are negative, hence the cast to unsigned char.
    for (char& character : text) character = static_cast<char>(std::tolower(static_cast<unsigned char>(character)));
    return text;
}

// The encoder of the path's extension (".png", ".jpg", ".jpeg"); false for any other.
bool encodeByExtension(const std::string& path, const cv::Mat& matrix, PngEffort effort,
                       std::vector<unsigned char>& bytes) {
    // Folding the case lets "A.JPG" match ".jpg". The effort reaches the PNG encoder only.
    const std::string extension = lowerCase(imageExtensionOfPath(path));
    if (extension == ".png") return encodePng(matrix, bytes, effort);
    if (extension == ".jpg" || extension == ".jpeg") return encodeJpeg(matrix, bytes);
    return false;
}

}  // namespace

// An empty path, a failed open, an empty file, a short read and a failed decode all give an empty
// matrix, so callers test empty(). An empty path and an empty file do so without a log line here.
cv::Mat iw_imread(const std::string& path, int flags) {
    if (path.empty()) return {};
    IwStream stream = iwfopen(path.c_str(), "rb");
    if (!stream) {
        logOpenFailure("iw_imread open failed path:", path);
        return {};
    }
    std::fseek(stream.get(), 0, SEEK_END);
    const long size = std::ftell(stream.get());
    // ftell gives -1 on failure. Stopping here keeps that value from the cast to size_t below,
    // where it would turn into an enormous vector size.
    if (size <= 0) return {};
    std::fseek(stream.get(), 0, SEEK_SET);
    std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
    const std::size_t read = std::fread(bytes.data(), 1, bytes.size(), stream.get());
    iwfclose(stream, kCloseOnly);
    if (read < bytes.size()) {
        NOTE_LOG(ERROR) << "iw_imread fread incomplete";
        return {};
    }
    try {
        // The leading bytes choose the decoder, not the extension: a JPEG stored as "a.png" still
        // goes to decodeJpeg, and whatever lacks the JPEG mark goes to decodePng.
        cv::Mat image = looksLikeJpeg(bytes) ? decodeJpeg(bytes, flags) : decodePng(bytes, flags);
        if (image.empty()) NOTE_LOG(ERROR) << "iw_imread decode failed path:" << path;
        return image;
    } catch (const cv::Exception& error) {
        NOTE_LOG(ERROR) << "iw_imread decode failed path:" << path << " " << error.what();
        return {};
    }
}

bool iw_imwrite(const std::string& path, const cv::Mat& matrix, PngEffort effort) {
    if (path.empty() || matrix.empty()) {
        NOTE_LOG(ERROR) << "iw_imwrite para error";
        return false;
    }
    std::vector<unsigned char> bytes;
    bool encoded = false;
    try {
        // An exception leaves encoded false, so it ends in the same failure return as an unknown
        // extension.
        encoded = encodeByExtension(path, matrix, effort, bytes);
    } catch (const cv::Exception& error) {
        NOTE_LOG(ERROR) << "iw_imwrite encode exception: " << error.what();
    }
    if (!encoded || bytes.empty()) {
        NOTE_LOG(ERROR) << "iw_imwrite imencode failed path:" << path;
        return false;
    }
    // Mode "wb" empties an existing file, so the open waits until the encoded bytes are ready; a
    // picture that can't be encoded leaves the old file as it was.
    IwStream stream = iwfopen(path.c_str(), "wb");
    if (!stream) {
        logOpenFailure("iw_imwrite open failed path:", path);
        return false;
    }
    const std::size_t written = systemCalls().fwrite(bytes.data(), 1, bytes.size(), stream.get());
    // Closing comes before the check of the written count, so a short write closes the stream too.
    // Buffered bytes may fail only when flushed, so a full count from fwrite is not enough and the
    // result here is tested as well.
    if (!iwfclose(stream, CloseSteps{.flush = true, .sync = false, .close = true})) {
        NOTE_LOG(ERROR) << "iw_imwrite fclose failed";
        return false;
    }
    if (written < bytes.size()) {
        NOTE_LOG(ERROR) << "iw_imwrite fwrite incomplete";
        return false;
    }
    return true;
}

}  // namespace notecore
