/*
 * Produces a cover picture for a note in a given folder, either rendered from one of its pages or
 * scaled from an image stored in the note. fetchFileCoverImpl reads the footer, lets coverItem
 * pick the kind and namePrefix the start of the output name, and creates the folder before control
 * passes to pageCover or storedCover. Both can return an existing picture unless regenerate is
 * set. storedCover copies the stored bytes to a temporary file, because decoding works from a
 * path, and TemporaryFile removes it on return. Failures are logged and come back as a default
 * FileCover.
 */
#include "IwProcess/IwDataProcess/file_cover.h"

#include "IwProcess/IwDataProcess/iw_data_operation_file.h"
#include "IwProcess/IwDataProcess/page_layer_texts.h"
#include "IwProcess/IwDataProcess/page_pictures.h"
#include "IwProcess/IwFileProcess/IwFileOperation/iw_file_load.h"
#include "IwProcess/iwgenericsfunction/page_geometry.h"
#include "IwProcess/iwprocessglobal/checked_steps.h"
#include "IwProcess/iwprocessglobal/container_format.h"
#include "IwProcess/iwprocessglobal/file_identification.h"
#include "IwProcess/iwprocessglobal/rle_format.h"
#include "adapter/wfile.h"
#include "adapter/wfile_dirs.h"
#include "log/note_log.h"
#include "morvo_draw_and_recg/include/tools/pointer2mat.h"

#include <optional>
#include <string_view>
#include <vector>

namespace notecore {
namespace {

using log::ErrmsgLabel;

constexpr std::string_view kCoverKeyPrefix = "COVER_";

bool exists(const std::string& path) { return wfileAccess(path.c_str(), 0) == 0; }

// The temporary file goes on every way out.
class TemporaryFile {
public:
    // Only records the path and creates nothing; the file may never come into being, which is why
    // removal treats an absent file as success.
    explicit TemporaryFile(std::string path) : path_(std::move(path)) {}
    ~TemporaryFile() { removeIfPresent(); }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    const std::string& path() const { return path_; }
    bool removeIfPresent() const {
        if (!exists(path_) || wfileRemove(path_.c_str()) == 0) return true;
        NOTE_LOG_SYSTEM_ERROR("file remove failed-----errno:", ErrmsgLabel::Plain);
        return false;
    }

private:
    std::string path_;
};

// The first COVER_ item in footer order; COVER_0 at offset 0 when there is none.
IwFileIndexItem coverItem(const IwFileIndexModule& index) {
    // Only the first match counts. The fallback key sends a note without a cover item to
    // pageCover, which does not use the offset.
    for (const IwFileIndexItem& item : index.items())
        if (item.key.starts_with(kCoverKeyPrefix)) return item;
    return {std::string(kCoverKeyPrefix) + "0", 0};
}

std::string namePrefix(std::string folder, std::int32_t width, std::int32_t height) {
    if (!folder.ends_with('/')) folder += '/';
    // A request counts as full screen in either orientation: for a 1200 by 1600 page, both 1200 by
    // 1600 and 1600 by 1200 turn "covers" into "covers/full_screen_", while any other size gives
    // "covers/". The callers append the file name to this prefix.
    const PageGeometry::Size page = currentGeometry().portrait;
    const bool fullScreen =
        (width == page.width && height == page.height) || (width == page.height && height == page.width);
    return fullScreen ? folder + "full_screen_" : folder;
}

FileCover madeCover(std::string path) { return {1, std::move(path)}; }

// Binds the note and reads its footer and file record, logging what failed.
bool readFooterAndFeature(IwFileLoad& load, const std::string& path, IwFileIndexModule& index, IwFileFeature& feature) {
    if (!load.init_fileload(path)) {
        NOTE_LOG(ERROR) << "init_fileload error";
        return false;
    }
    if (load.fetchIndexFilefea(index, feature) != 0) {
        NOTE_LOG(ERROR) << "fetchIndex error";
        return false;
    }
    return true;
}

FileCover pageCover(const std::string& path, int pageNumber, const std::string& prefix, RequestedSize size,
                    std::int32_t renderFlag, bool regenerate) {
    NOTE_LOG(INFO) << "cover source: last page";
    // Tested before looking for an existing picture, so 0 yields no page cover even when one is
    // already there.
    if (renderFlag == 0) {
        NOTE_LOG(ERROR) << " last page, do not generate png as cover";
        return {};
    }
    IwFileLoad load;
    IwFileIndexModule index;
    IwFileFeature feature;
    if (!readFooterAndFeature(load, path, index, feature)) return {};
    const std::int32_t pageCount = fetchTotalPageNumOfNoteImpl(path);
    // A page number out of range means the last page: of 12 pages, 5 stays 5, while 0 and 13 both
    // become 12. A count of 0 makes chosen 0, which the next check turns into a failure.
    const int chosen = pageNumber >= 1 && pageNumber <= pageCount ? pageNumber : pageCount;
    IwPageFeature page;
    if (chosen < 1 || load.fetchPageFeature(page, chosen, PageFeatureMask::only({PageMaskEntry::Orientation})) != 0) {
        NOTE_LOG(ERROR) << "fetchFileFeature error";
        return {};
    }
    const std::string layers = fetchPageLayerSeqText(path, chosen);
    fitToPageOrientation(makePageSize(page.m_orientation, feature.normaliseMachineType()), size);
    NOTE_LOG(INFO) << "coverSize.width:" << size[0] << " coverSize.height:" << size[1];
    const std::string picture = prefix + std::to_string(chosen) + ".png";
    const TemporaryFile temporary(prefix + std::to_string(chosen) + "_tmp.png");
    if (!regenerate && exists(picture)) return madeCover(picture);
    const bool olderFile = rleVersionOfFile(readFileTypeAndVersion(path.c_str())) == RLE_1;
    const std::int32_t code =
        olderFile ? fetchNotePagePngWithSpecifySizeForPC(0, path, chosen, layers, size, picture)
                  : fetchNotePagePngWithSpecifySize(0, path, chosen, layers, size, picture);
    if (code != 0) {
        NOTE_LOG(ERROR) << "fetchNotePagePngWithSpecifySize error";
        return {};
    }
    return madeCover(picture);
}

// The stored cover's bytes; none when the block cannot be read or its length is not above 0 or
// runs past the end of the file.
std::optional<std::vector<unsigned char>> storedCoverBytes(const std::string& path, std::int32_t offset) {
    IwStream note = iwfopen(path.c_str(), "rb");
    if (!note) {
        NOTE_LOG(ERROR) << "iwfopen error";
        return std::nullopt;
    }
    const std::optional<std::int64_t> size = fileSizeOrLog(note.get(), "fseek failed-----errno:", ErrmsgLabel::Plain);
    if (!size) return std::nullopt;
    const std::int64_t fileSize = *size;
    // The block at offset is a length word followed by that many bytes of picture. An offset of 0
    // or below is refused before seeking.
    if (offset <= 0 || !seekOrLog(note.get(), offset, SEEK_SET, "fseek failed-----errno:", ErrmsgLabel::Plain))
        return std::nullopt;
    unsigned char word[container::kLengthWordSize];
    if (!readOrLog(note.get(), word, sizeof word, "content size read file failed-----errno:", ErrmsgLabel::Comma))
        return std::nullopt;
    const std::int32_t length = container::decodeInt32(word);
    // Checked before the buffer is allocated, so a corrupt length cannot ask for more than the
    // file holds. In a 1000-byte file with offset 100 and a four-byte length word, 896 is accepted
    // and 897 refused. The 64-bit arithmetic keeps the subtraction from overflowing.
    if (length <= 0 || std::int64_t(length) > fileSize - offset - std::int64_t(container::kLengthWordSize)) {
        NOTE_LOG(ERROR) << "coverLen is error:" << length;
        return std::nullopt;
    }
    std::vector<unsigned char> bytes(static_cast<std::size_t>(length));
    if (!readOrLog(note.get(), bytes.data(), bytes.size(), "content read file failed-----errno:", ErrmsgLabel::Comma))
        return std::nullopt;
    if (!iwfclose(note, kCloseOnly)) {
        NOTE_LOG(ERROR) << "fclose fp error";
        return std::nullopt;
    }
    return bytes;
}

bool writeTemporary(const TemporaryFile& temporary, const std::vector<unsigned char>& bytes) {
    IwStream copy = iwfopen(temporary.path().c_str(), "wb+");
    if (!copy) {
        NOTE_LOG(ERROR) << "iwfopen error";
        return false;
    }
    if (!iwfwrite(bytes.data(), 1, bytes.size(), copy, WritePosition::Anywhere)) {
        NOTE_LOG(ERROR) << "iwfwrite error";
        return false;
    }
    // Closing flushes buffered bytes, so it must succeed before storedCover decodes the file by
    // path; otherwise the decoder could meet a truncated picture.
    if (!iwfclose(copy, kCloseOnly)) {
        NOTE_LOG(ERROR) << "fclose coverFP error";
        return false;
    }
    return true;
}

FileCover storedCover(const std::string& path, const IwFileIndexItem& item, const std::string& prefix,
                      RequestedSize size, bool regenerate) {
    const std::string extension = item.key == "COVER_3" ? ".jpg" : ".png";
    const std::string picture = prefix + "cover" + extension;
    // Declared ahead of the early return, so a leftover temporary file is removed even when the
    // existing picture is reused.
    const TemporaryFile temporary(prefix + "coverTmp" + extension);
    if (!regenerate && exists(picture)) return madeCover(picture);
    const auto bytes = storedCoverBytes(path, item.offset);
    if (!bytes || !writeTemporary(temporary, *bytes)) return {};
    const cv::Mat decoded = iw_imread(temporary.path(), -1);
    if (decoded.empty()) {
        NOTE_LOG(ERROR) << "cover decode error";
        return {};
    }
    // The decoded image takes the place of a page here, with its own width and height and a fixed
    // orientation of 1000.
    fitToPageOrientation(PageSize{decoded.cols, decoded.rows, 1000}, size);
    if (writeScaledPicture(decoded, size, picture) != 0) return {};
    return madeCover(picture);
}

}  // namespace

FileCover fetchFileCoverImpl(std::int64_t, std::string path, int pageNumber, std::string coverDir, std::int32_t width,
                             std::int32_t height, std::int32_t renderFlag, bool regenerate) {
    IwFileLoad load;
    IwFileIndexModule index;
    IwFileFeature feature;
    if (!readFooterAndFeature(load, path, index, feature)) return {};
    const IwFileIndexItem item = coverItem(index);
    const std::string prefix = namePrefix(std::move(coverDir), width, height);
    if (!mkMutiDir(prefix.c_str())) {
        NOTE_LOG(ERROR) << "parseAndCreateFileDirIfNotExists error";
        return {};
    }
    const RequestedSize size{width, height};
    // Whole keys are compared, so an item such as COVER_7 passes the prefix test in coverItem but
    // ends in the error below.
    if (item.key == "COVER_0") return pageCover(path, pageNumber, prefix, size, renderFlag, regenerate);
    if (item.key == "COVER_1" || item.key == "COVER_2" || item.key == "COVER_3")
        return storedCover(path, item, prefix, size, regenerate);
    NOTE_LOG(ERROR) << "unknow cover type";
    return {};
}

}  // namespace notecore
