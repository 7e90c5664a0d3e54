// The legacy conversion, stage by stage: prepare, read the source footer, write the header,
// the file feature and the white style, then each page (main layer, background, five-star
// strokes, page block), the footer and tail, close, verify and replace. Every failure but a
// refused rename ends in the end step, which closes both files and removes the sibling this
// call created.

#include "IwProcess/IwFileProcess/iwupdatefile/legacy_format_upgrade.h"

#include "IwProcess/IwFileProcess/IwFileData/iw_page_feature_module.h"
#include "IwProcess/IwFileProcess/iwdatafile/white_stroke_removal.h"
#include "IwProcess/IwFileProcess/iwdatafile/white_style_block.h"
#include "IwProcess/IwFileProcess/iwupdatefile/legacy_page_image.h"
#include "IwProcess/iwgenericsfunction/number_text.h"
#include "IwProcess/iwgenericsfunction/page_geometry.h"
#include "IwProcess/iwgenericsfunction/string_match.h"
#include "IwProcess/iwgenericsfunction/text_split.h"
#include "IwProcess/iwprocessglobal/block_readers.h"
#include "IwProcess/iwprocessglobal/block_writers.h"
#include "IwProcess/iwprocessglobal/container_format.h"
#include "IwProcess/iwprocessglobal/feature_writers.h"
#include "IwProcess/iwprocessglobal/file_identifiers.h"
#include "IwProcess/iwprocessglobal/file_verification.h"
#include "IwProcess/iwprocessglobal/file_versions.h"
#include "IwProcess/iwprocessglobal/iw_stream.h"
#include "IwProcess/iwprocessglobal/total_path.h"
#include "IwProcess/iwprocessglobal/trail_record_legacy.h"
#include "adapter/system_calls.h"
#include "adapter/wfile.h"
#include "adapter/wfile_lock.h"
#include "adapter/wfile_sync.h"
#include "log/note_clock.h"
#include "log/note_log.h"

#include <fcntl.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace notecore {
namespace {

using log::ErrmsgLabel;

constexpr std::string_view kLegacyVersion = "IW_FILE_ASA_20190529";
constexpr std::size_t kVersionFieldSize = 20;

struct LegacyPage {
    std::int32_t pageNumber = 0;
    std::string type, style, protocol;
    std::int32_t dataOffset = 0;
    std::vector<std::string> fiveStars;
};

std::int32_t positionOf(const IwStream& stream) { return static_cast<std::int32_t>(std::ftell(stream.get())); }

class LegacyConversion {
public:
    LegacyConversion(IwCommon& common, std::string path)
        : common_(common), path_(std::move(path)), targetPath_(path_ + ".update") {}

    std::uint8_t run();

private:
    std::int32_t prepare();
    std::int32_t readSource();
    // Takes the file's lock, removes a stale sibling and creates the sibling exclusively.
    std::int32_t createTarget();
    std::int32_t writeFileHead();
    std::int32_t convertPage(int position, std::int64_t pageOffset);
    std::int32_t writeMainLayerData(const LegacyPage& legacy);
    std::int32_t readLayerBlock(std::int32_t offset, std::vector<unsigned char>& bytes);
    std::int32_t finishTarget();
    std::int32_t endStep(std::int32_t result);

    bool seekSource(std::int64_t offset, int whence);
    bool readSourceBytes(void* into, std::size_t size, const char* failureText);

    IwCommon& common_;
    std::string path_;
    std::string targetPath_;
    bool isNote_ = true;
    std::string pageStyle_;
    IwStream source_;
    IwStream target_;
    std::optional<ExclusiveFileLock> lock_;  // on the legacy file, from the sibling's creation on
    bool createdTarget_ = false;
    std::int64_t sourceSize_ = 0;
    std::vector<std::int64_t> pageOffsets_;
    std::int64_t featureOffset_ = 0;
    ItemList footer_;
    std::vector<unsigned char> pixels_;  // one page's decompressed bitmap, reused
};

bool LegacyConversion::seekSource(std::int64_t offset, int whence) {
    if (std::fseek(source_.get(), static_cast<long>(offset), whence) == 0) return true;
    NOTE_LOG_SYSTEM_ERROR("fseek failed-----errno:", ErrmsgLabel::Plain);
    return false;
}

bool LegacyConversion::readSourceBytes(void* into, std::size_t size, const char* failureText) {
    if (size == 0 || std::fread(into, size, 1, source_.get()) == 1) return true;
    NOTE_LOG_SYSTEM_ERROR(failureText, ErrmsgLabel::Comma);
    return false;
}

std::int32_t LegacyConversion::prepare() {
    if (wfileAccess(path_.c_str(), 0) != 0) {
        NOTE_LOG(ERROR) << "oriFilePath not exists";
        return 55;
    }
    if (endsWith(path_, ".note")) {
        NOTE_LOG(INFO) << "is Note";
        isNote_ = true;
    } else if (endsWith(path_, ".mark")) {
        NOTE_LOG(INFO) << "is Mark";
        isNote_ = false;
    } else {
        NOTE_LOG(ERROR) << "file is neither note nor mark:" << path_;
        return 55;
    }
    pageStyle_ = currentGeometry().machineType == 2 ? "style_white" : "style_white_kestrel";
    return 0;
}

std::int32_t LegacyConversion::readSource() {
    source_ = iwfopen(path_.c_str(), "rb");
    if (!source_) {
        NOTE_LOG_SYSTEM_ERROR("open file failed.errno:", ErrmsgLabel::Comma);
        return 1;
    }
    std::array<char, kVersionFieldSize + 1> version{};
    if (!seekSource(0, SEEK_SET)) return 38;
    if (!readSourceBytes(version.data(), kVersionFieldSize, "read file header failed-----errno:")) return 17;
    if (std::string_view(version.data()) != kLegacyVersion) {
        NOTE_LOG(ERROR) << "current file not the latest function.need update";
        return 57;
    }
    if (!seekSource(0, SEEK_END)) return 38;
    sourceSize_ = std::ftell(source_.get());
    std::int32_t footerOffset = 0;
    if (!seekSource(-4, SEEK_END)) return 38;
    if (!readSourceBytes(&footerOffset, sizeof footerOffset, "site read file failed-----errno:")) return 17;
    ItemList items;
    if (!readModuleItemFromFile(source_, items, footerOffset)) {
        NOTE_LOG(ERROR) << "readModuleItemFromFile error";
        return 17;
    }
    for (const auto& [key, value] : items) {
        if (key == container::kPageKeyPrefix) pageOffsets_.push_back(atoiLike(value));
        else if (key == container::kFileFeatureKey) featureOffset_ = atoiLike(value);
    }
    if (pageOffsets_.empty()) {
        NOTE_LOG(ERROR) << "no page in the ori file";
        return 5;
    }
    if (!readModuleItemFromFile(source_, items, featureOffset_)) {
        NOTE_LOG(ERROR) << "readModuleItemFromFile error";
        return 17;
    }
    return 0;
}

// The sibling is created exclusively and without following links, so a file already there is
// never written over and never taken for one of ours.
std::int32_t LegacyConversion::createTarget() {
    // Under the file's lock a sibling is one a killed conversion left: it goes. A live
    // conversion holds the lock, and its sibling is left alone.
    lock_ = ExclusiveFileLock::tryLock(path_.c_str());
    if (!lock_) {
        NOTE_LOG(ERROR) << "upgradeFilePath already exists";
        return 55;
    }
    if (wfileRemove(targetPath_.c_str()) == 0) NOTE_LOG(WARNING) << "stale upgradeFilePath removed";
    const int descriptor = wfileOpenFd(targetPath_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor < 0 && errno == EEXIST) {
        NOTE_LOG(ERROR) << "upgradeFilePath already exists";
        return 55;
    }
    std::FILE* file = descriptor < 0 ? nullptr : ::fdopen(descriptor, "wb+");
    if (!file) {
        NOTE_LOG_SYSTEM_ERROR("create upgrade file failed.errno:", ErrmsgLabel::Comma);
        if (descriptor >= 0) systemCalls().close(descriptor);
        if (descriptor >= 0) createdTarget_ = true;
        return 18;
    }
    createdTarget_ = true;
    target_ = IwStream(file);
    return 0;
}

// Header, then a file feature block of a new file and the white style the pages fall back on.
std::int32_t LegacyConversion::writeFileHead() {
    const std::string typeWord(isNote_ ? container::kNoteTypeWord : container::kMarkTypeWord);
    if (!writeHeaderStrToFile(target_, typeWord + std::string(kCurrentFileVersion))) {
        NOTE_LOG(ERROR) << "writeHeaderStrToFile error";
        return 18;
    }
    footer_.emplace_back(container::kFileFeatureKey, std::to_string(positionOf(target_)));
    if (!writeFileFeatureForNewFile(target_, currentGeometry().machineType, isNote_, 0, "none", 0, "")) return 18;
    footer_.emplace_back(std::string(container::kStyleKeyPrefix) + pageStyle_, std::to_string(positionOf(target_)));
    const auto& white = defaultWhiteStyleBlock();
    if (!writeDataToFile(target_, white.data(), white.size())) {
        NOTE_LOG(ERROR) << "write style data into file failed";
        return 18;
    }
    return 0;
}

LegacyPage legacyPageOf(const ItemList& items) {
    LegacyPage page;
    for (const auto& [key, value] : items) {
        if (key == "PAGE") page.pageNumber = atoiLike(value);
        else if (key == "TYPE") page.type = value;
        else if (key == "STYLE") page.style = value;
        else if (key == "PROTOCOL") page.protocol = value;
        else if (key == "DATA") page.dataOffset = atoiLike(value);
        else if (key == "FIVESTAR") page.fiveStars.push_back(value);
    }
    return page;
}

// One five-star stroke per FIVESTAR text of at least four numbers a, b, c, d: the rectangle
// x a, y c, width b, height d.
TrailList fiveStarStrokes(const LegacyPage& legacy, std::int32_t pageNumber, const IwCommon& common) {
    TrailList strokes;
    for (const std::string& text : legacy.fiveStars) {
        const auto parts = splitString(text, ",");
        if (parts.size() < 4) {
            NOTE_LOG(ERROR) << "fivestar info error";
            continue;
        }
        const Rect mark{atoiLike(parts[0]), atoiLike(parts[2]), atoiLike(parts[1]), atoiLike(parts[3])};
        strokes.push_back(
            legacyTrailToContainer(pageNumber, 0, mark, strokes, common.emrMaxX, common.emrMaxY, common.drawVersion));
    }
    return strokes;
}

std::vector<FiveStarEntry> fiveStarEntriesOf(const TrailList& strokes) {
    std::vector<FiveStarEntry> entries;
    for (const TrailContainer& stroke : strokes) {
        if (stroke.m_recogResult.predictName != kFiveStarsName || stroke.m_trailStatus < 0 || stroke.layer != 0)
            continue;
        FiveStarEntry entry;
        zeroRecordWithFlag(entry);
        copyTrailHeadPoints(entry, stroke, 1);
        entries.push_back(entry);
    }
    return entries;
}

// The layer data block at offset: its length must fit the rest of the file.
std::int32_t LegacyConversion::readLayerBlock(std::int32_t offset, std::vector<unsigned char>& bytes) {
    if (!seekSource(offset, SEEK_SET)) return 38;
    std::int32_t length = 0;
    if (!readSourceBytes(&length, sizeof length, "read file failed-----errno:")) return 17;
    if (length < 0 || offset + std::int64_t{4} + length > sourceSize_) {
        NOTE_LOG(ERROR) << "layer data length out of the file:" << length;
        return 17;
    }
    bytes.resize(static_cast<std::size_t>(length));
    if (!readSourceBytes(bytes.data(), bytes.size(), "read file failed-----errno:")) return 17;
    return 0;
}

std::int32_t LegacyConversion::writeMainLayerData(const LegacyPage& legacy) {
    if (legacy.dataOffset == 0) {
        const auto& white = defaultWhiteStyleBlock();
        if (writeDataToFile(target_, white.data(), white.size())) return 0;
        NOTE_LOG(ERROR) << "write mainlayer data into file failed";
        return 18;
    }
    std::vector<unsigned char> packed;
    if (const std::int32_t result = readLayerBlock(legacy.dataOffset, packed); result != 0) return result;
    std::vector<unsigned char> coded;
    if (const int result = legacy::legacyLayerToRle(packed.data(), packed.size(), pixels_, coded); result != 0)
        return result;
    if (writeDataToFile(target_, coded.data(), coded.size())) return 0;
    NOTE_LOG(ERROR) << "write mainlayer data into file failed";
    return 18;
}

std::int32_t LegacyConversion::convertPage(int position, std::int64_t pageOffset) {
    const std::int32_t pageNumber = position + 1;
    NOTE_LOG(INFO) << "current process page " << pageNumber;
    ItemList items;
    if (!readModuleItemFromFile(source_, items, pageOffset)) {
        NOTE_LOG(ERROR) << "readModuleItemFromFile error";
        return 17;
    }
    const LegacyPage legacy = legacyPageOf(items);
    NOTE_LOG(INFO) << "PAGEFEATUREFORFINCHEGRET  PAGE:" << legacy.pageNumber << " TYPE:" << legacy.type
                   << " STYLE:" << legacy.style << " PROTOCOL:" << legacy.protocol << " DATA:" << legacy.dataOffset;
    const TrailList strokes = fiveStarStrokes(legacy, pageNumber, common_);

    const std::int32_t mainData = positionOf(target_);
    if (const std::int32_t result = writeMainLayerData(legacy); result != 0) return result;
    IwPageFeature page;
    page.m_mainlayer = positionOf(target_);
    if (!writeLayerFeature(target_, mainData, "MAINLAYER", isNote_)) {
        NOTE_LOG(ERROR) << "write mainlayer moudle into file failed";
        return 18;
    }
    std::int32_t background = 0;
    if (isNote_) {
        background = positionOf(target_);
        const auto& white = defaultWhiteStyleBlock();
        if (!writeDataToFile(target_, white.data(), white.size())) {
            NOTE_LOG(ERROR) << "write mainlayer data into file failed";
            return 18;
        }
        page.m_bglayer = positionOf(target_);
        if (!writeLayerFeature(target_, background, "BGLAYER", true)) {
            NOTE_LOG(ERROR) << "write moudle into file failed";
            return 18;
        }
    }

    logTrails(strokes);
    const std::vector<unsigned char> strokeBlock = encodeTotalPathBlock(strokes);
    NOTE_LOG(INFO) << "totalPathLength:" << strokeBlock.size();
    if (!strokes.empty()) {
        page.m_totalpath = positionOf(target_);
        if (!writeDataToFile(target_, strokeBlock.data(), strokeBlock.size())) {
            NOTE_LOG(ERROR) << "iwfwrite error";
            return 18;
        }
        page.m_fivestar = fiveStarEntriesOf(strokes);
    }

    page.setPageStyle(std::string(pageStyle_));
    page.setPageStyleMd5("0");
    page.setLayerSeq(isNote_ ? "MAINLAYER,BGLAYER" : "MAINLAYER");
    page.setPageId(generatePageId(true));
    ItemList pageItems;
    pageFeatureToItems(page, pageItems);
    const std::int32_t pageBlock = positionOf(target_);
    if (!writeModuleItemToFile(target_, pageItems, ItemOrder::AsGiven)) {
        NOTE_LOG(ERROR) << "writeModuleItemToFile error";
        return 18;
    }
    const std::int32_t footerNumber = isNote_ ? pageNumber : legacy.pageNumber;
    footer_.emplace_back(std::string(container::kPageKeyPrefix) + std::to_string(footerNumber),
                         std::to_string(pageBlock));
    footer_.emplace_back(std::string(container::kStyleKeyPrefix) + pageStyle_ + "0", std::to_string(background));
    return 0;
}

std::int32_t LegacyConversion::finishTarget() {
    footer_.emplace_back(container::kDirtyKey, "0");
    const std::int32_t footerOffset = positionOf(target_);
    if (!writeModuleItemToFile(target_, footer_, ItemOrder::FooterOrder)) {
        NOTE_LOG(ERROR) << "write index moudle into file failed";
        return 18;
    }
    if (!writeTailStrToFile(target_, footerOffset)) {
        NOTE_LOG(ERROR) << "writeTailStrToFile error";
        return 18;
    }
    if (!iwfclose(target_, kFlushSyncClose)) {
        NOTE_LOG(ERROR) << "flushfsyncfclose error";
        return 33;
    }
    if (!verifyFileUsefulWithVersion(targetPath_.c_str(), kCurrentFileVersion)) {
        NOTE_LOG(ERROR) << "upgraded file not useful";
        return 35;
    }
    return 0;
}

std::int32_t LegacyConversion::endStep(std::int32_t result) {
    for (IwStream* stream : {&source_, &target_}) {
        if (*stream && !iwfclose(*stream, kCloseOnly)) {
            NOTE_LOG(ERROR) << "fclose error";
            result = 25;
        }
    }
    if (createdTarget_ && wfileRemove(targetPath_.c_str()) != 0 && errno != ENOENT) {
        NOTE_LOG(ERROR) << "remove sNotePath failed";
    }
    return result;
}

std::uint8_t LegacyConversion::run() {
    const WallTime start = noteClock().now();
    NOTE_LOG(INFO) << "nonLumenFormatUpgrade Begin";
    std::int32_t result = prepare();
    if (result == 0) result = readSource();
    if (result == 0) result = createTarget();
    if (result == 0) result = writeFileHead();
    for (std::size_t i = 0; result == 0 && i < pageOffsets_.size(); ++i) {
        result = convertPage(static_cast<int>(i), pageOffsets_[i]);
    }
    if (result == 0) result = finishTarget();
    if (result == 0) {
        iwfclose(source_, kCloseOnly);
        if (!rename_sync_file(targetPath_.c_str(), path_.c_str())) {
            const int error = errno;
            if (wfileAccess(targetPath_.c_str(), 0) == 0) {
                errno = error;
                NOTE_LOG_SYSTEM_ERROR("upgraded file rename error.errno:", ErrmsgLabel::Comma);
                return 37;
            }
            NOTE_LOG(WARNING) << "upgraded file replaced, but not synced";
        }
        createdTarget_ = false;
    }
    result = endStep(result);
    NOTE_LOG(INFO) << log::costTime("nonLumenFormatUpgrade End.", start);
    return static_cast<std::uint8_t>(result);
}

}  // namespace

std::uint8_t nonLumenFormatUpgrade(IwCommon& common, std::string path) {
    return LegacyConversion(common, std::move(path)).run();
}

}  // namespace notecore
