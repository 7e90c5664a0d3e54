// The exports of a page's background: as a picture for the context's screen, the system
// background decoded alone (as a record or a picture file), the stored data of a user
// background, and the page's style name and digest.

#include "IwProcess/IwDataProcess/style_data.h"
#include "IwProcess/IwFileProcess/IwFileData/iw_style_module.h"
#include "IwProcess/IwFileProcess/iw_data_file.h"
#include "IwProcess/iwgenericsfunction/machine_types.h"
#include "IwProcess/iwgenericsfunction/page_geometry.h"
#include "log/note_log.h"
#include "morvo_draw_and_recg/include/draw_line/cimage.h"
#include "morvo_draw_and_recg/include/tools/pointer2mat.h"
#include "morvo_iw/c_results.h"
#include "morvo_iw/context_registry.h"
#include "morvo_iw/export_frame.h"
#include "morvo_iw/image_records.h"
#include "notecore/notecore.h"


#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <string>

using notecore::ExportCall;
using notecore::ExportLines;
using notecore::PageFeatureMask;
using notecore::PageMaskEntry;
using notecore::runExport;

namespace {

// Streaming a null pointer or building a string from one is undefined, so null is turned into
// empty text, both for the log and where a path is passed on.
const char* shown(const char* text) { return text ? text : ""; }

using ImagePointer = std::unique_ptr<CIMAGE, decltype(&notecore::morvoDestroyImage)>;

// The page's system background as an 8-bit image at the page's own size (its ORIENTATION and
// the file's model); none once the failure is logged.
std::optional<cv::Mat> systemBackground(const std::string& path, int page) {
    notecore::IwFileLoad load;
    if (!load.init_fileload(path)) {
        NOTE_LOG(ERROR) << "init_datafile error";
        return std::nullopt;
    }
    notecore::IwPageFeature record;
    // The mask asks for the orientation alone, so the other fields of this record should not be
    // relied on.
    if (load.fetchPageFeature(record, page, PageFeatureMask::only({PageMaskEntry::Orientation})) != 0) {
        NOTE_LOG(ERROR) << "fetchPageFeature error";
        return std::nullopt;
    }
    notecore::IwFileFeature feature;
    if (load.fetchFileFeature(feature) != 0) {
        NOTE_LOG(ERROR) << "fetchFileFeature error";
        return std::nullopt;
    }
    // The orientation comes from the page and the model from the file, so both fetches must
    // succeed before the size can be computed.
    const notecore::PageSize size = notecore::makePageSize(record.m_orientation, feature.normaliseMachineType());
    // Held by a smart pointer with its own deleter, so the record is destroyed on each return
    // below.
    ImagePointer image(notecore::morvoCreateImage(static_cast<std::int16_t>(size.width),
                                                  static_cast<std::int16_t>(size.height), 1, 255),
                       &notecore::morvoDestroyImage);
    // The record and its pixel buffer are tested separately, as a record without pixels could not
    // be drawn into.
    if (!image || !image->p) {
        NOTE_LOG(ERROR) << "morvoCreateImage failed";
        return std::nullopt;
    }
    if (notecore::getStyleData(path, page, image.get()) != 0) return std::nullopt;
    // cimage2Mat only wraps the pixels, and the image is destroyed on return. Without the clone
    // the matrix would point at released memory.
    return notecore::cimage2Mat(image.get()).clone();
}

// The background through the note palette, as getStyle draws a system background.
cv::Mat backgroundPicture(const cv::Mat& background) { return notecore::convertTo32BitMatForNote(background); }

void logScaledSize(const CNoteImage& record) {
    NOTE_LOG(INFO) << "getStyleBySystem height:" << record.height << ", width:" << record.width;
}

// Returns one text field of a page, or null when the file or the page cannot be read. An entry
// other than PageStyle is treated as the digest, so callers should pass only PageStyle or
// PageStyleMd5. The path goes on unchecked, hence both callers test it first.
char* styleText(const char* notePath, int32_t page, PageMaskEntry entry) {
    notecore::IwDataFile file;
    if (!file.init_datafile(notePath)) {
        NOTE_LOG(ERROR) << "init_datafile error.";
        return nullptr;
    }
    notecore::IwPageFeature record;
    if (file.fileLoad().fetchPageFeature(record, page, PageFeatureMask::only({entry})) != 0) {
        NOTE_LOG(ERROR) << "fetchPageFeature error.";
        return nullptr;
    }
    if (entry == PageMaskEntry::PageStyle) {
        NOTE_LOG(INFO) << "style name:" << record.m_pagestyle;
        return notecore::mallocText(record.m_pagestyle);
    }
    // An empty digest is reported as "0", the value getUserStyle also reads as no digest. An empty
    // style name, by contrast, stays empty.
    const std::string digest = record.m_pagestylemd5.empty() ? "0" : record.m_pagestylemd5;
    NOTE_LOG(INFO) << "STYLEMD5:" << digest;
    return notecore::mallocText(digest);
}

struct PageStyle {
    std::string name;
    std::string digest;
};

// Takes a file that is already open, so compareStyles can read two pages after opening it once.
// The failure text lets the log tell which of the two pages failed.
std::optional<PageStyle> pageStyleOf(notecore::IwDataFile& file, int32_t page, const char* failureText) {
    notecore::IwPageFeature record;
    if (file.fileLoad().fetchPageFeature(
            record, page, PageFeatureMask::only({PageMaskEntry::PageStyle, PageMaskEntry::PageStyleMd5})) != 0) {
        NOTE_LOG(ERROR) << failureText;
        return std::nullopt;
    }
    return PageStyle{record.m_pagestyle, record.m_pagestylemd5};
}

}  // namespace

extern "C" {

// The context is looked up before the file is opened, so an unknown context costs no file work. It
// supplies the rotation for the drawing, and the finished picture is scaled by the ratio last.
NOTECORE_API CNoteImage getStyle(const char* notePath, int32_t page, float ratio, int64_t context) {
    return runExport({"getStyle", ExportLines::BeginEndTimed}, notecore::emptyImageRecord(), [&] {
        NOTE_LOG(INFO) << "sFilePath:" << shown(notePath) << " iPage:" << page;
        const auto common = notecore::lookUpContext(context, "getStyle");
        if (!common) return notecore::emptyImageRecord();
        notecore::IwDataFile file;
        if (!file.init_datafile(shown(notePath))) {
            NOTE_LOG(ERROR) << "init_datafile error";
            return notecore::emptyImageRecord();
        }
        notecore::IwPageFeature record;
        if (file.fileLoad().fetchPageFeature(record, page, PageFeatureMask::only({PageMaskEntry::Orientation})) != 0) {
            NOTE_LOG(ERROR) << "fetchPageFeature error";
            return notecore::emptyImageRecord();
        }
        cv::Mat picture;
        // The model comes from the current geometry here, whereas systemBackground takes it from
        // the file's own feature record.
        const std::string model = notecore::machineTypeName(notecore::currentGeometry().machineType);
        if (notecore::getStyle(shown(notePath), page, picture, common->rotationType, model) != 0) {
            NOTE_LOG(ERROR) << "getStyle failed";
            return notecore::emptyImageRecord();
        }
        return notecore::scaledImageRecord(picture, ratio);
    });
}

// Needs no context: the background is decoded at the page's own size, passed through the palette
// and only then scaled.
NOTECORE_API CNoteImage getStyleBySystem(const char* notePath, int32_t page, float ratio) {
    return runExport({"getStyleBySystem", ExportLines::None}, notecore::emptyImageRecord(), [&] {
        NOTE_LOG(INFO) << "getStyleBySystem Begin.//////////";
        NOTE_LOG(INFO) << "sNotePath:" << shown(notePath) << " iPage:" << page << ", ratio:" << ratio;
        const auto background = systemBackground(shown(notePath), page);
        if (!background) return notecore::emptyImageRecord();
        const CNoteImage record = notecore::scaledImageRecord(backgroundPicture(*background), ratio);
        // The size is logged only when the record carries pixels.
        if (record.pixel) logScaledSize(record);
        return record;
    });
}

// Returns 1 when the picture was written, 0 when there is no background or no usable scaled size,
// and -1 when writing the picture failed.
NOTECORE_API int32_t getStyleBySystemAsFile(const char* notePath, const char* pngPath, int32_t page, float ratio) {
    return runExport({"getStyleBySystemAsFile", ExportLines::None}, std::int32_t{0}, [&]() -> std::int32_t {
        NOTE_LOG(INFO) << "getStyleBySystemAsFile Begin.//////////";
        NOTE_LOG(INFO) << "sNotePath:" << shown(notePath) << "pngPath:" << shown(pngPath) << " iPage:" << page
                       << ", ratio:" << ratio;
        // The steps sit in a lambda that is called at once, so their early returns still reach the
        // closing log line below.
        const auto written = [&]() -> std::int32_t {
            const auto background = systemBackground(shown(notePath), page);
            if (!background) return 0;
            const auto size = notecore::scaledSize(background->size(), ratio);
            if (!size) return 0;
            // The single channel background is scaled and written as it is, without the palette
            // conversion that getStyleBySystem applies, so the file holds grey values.
            const cv::Mat scaled = notecore::resizedArea(*background, *size);
            NOTE_LOG(INFO) << "getStyleBySystem height:" << scaled.rows << ", width:" << scaled.cols;
            return notecore::iw_imwrite(shown(pngPath), scaled) ? 1 : -1;
        }();
        NOTE_LOG(INFO) << "getStyleBySystemAsFile end.//////////";
        return written;
    });
}

// The counterpart of getStyleBySystem without a ratio: the palette picture is returned at the
// page's own size.
NOTECORE_API CNoteImage getSystemStyle(const char* notePath, int32_t page) {
    return runExport({"getSystemStyle", ExportLines::None}, notecore::emptyImageRecord(), [&] {
        NOTE_LOG(INFO) << "getStyleBySystem Begin.//////////";
        NOTE_LOG(INFO) << "sNotePath:" << shown(notePath) << " iPage:" << page;
        const auto background = systemBackground(shown(notePath), page);
        if (!background) return notecore::emptyImageRecord();
        const CNoteImage record = notecore::imageRecordOf(backgroundPicture(*background), 1);
        logScaledSize(record);
        return record;
    });
}

// Hands out the stored bytes of a user style without decoding them. The page record gives the
// style's name and digest, these form a key, the index maps the key to a site in the file, and the
// data is read from there.
NOTECORE_API CNoteImage getUserStyle(const char* notePath, int32_t page) {
    return runExport({"getUserStyle", ExportLines::None}, notecore::emptyImageRecord(), [&] {
        const notecore::WallTime start = notecore::noteClock().now();
        NOTE_LOG(INFO) << "getUserStyleData Begin.//////////";
        NOTE_LOG(INFO) << " sNotePath:" << shown(notePath) << " iPage:" << page;
        notecore::IwDataFile file;
        if (!file.init_datafile(shown(notePath))) {
            NOTE_LOG(ERROR) << "init_datafile error.";
            return notecore::emptyImageRecord();
        }
        notecore::IwFileIndexModule index;
        // The index is loaded once and serves twice, for the page record and for finding the
        // style's site.
        if (file.fileLoad().fetchIndex(index) != 0) {
            NOTE_LOG(ERROR) << "fetchIndex error.";
            return notecore::emptyImageRecord();
        }
        notecore::IwPageFeature record;
        if (file.fileLoad().fetchPageFeatureWithIndex(
                record, index, page, PageFeatureMask::only({PageMaskEntry::PageStyle, PageMaskEntry::PageStyleMd5})) != 0) {
            NOTE_LOG(ERROR) << "fetchPageFeature error.";
            return notecore::emptyImageRecord();
        }
        // System styles are turned away before a key is built.
        if (record.m_pagestyle.starts_with(notecore::kSystemStylePrefix)) {
            NOTE_LOG(ERROR) << "sys style, please use getSystemStyle.";
            return notecore::emptyImageRecord();
        }
        std::string name = record.m_pagestyle;
        // The digest becomes part of the key only when there is one. Name "grid" with digest "9f"
        // gives "STYLE_grid9f", while an empty digest or "0" gives "STYLE_grid".
        if (!record.m_pagestylemd5.empty() && record.m_pagestylemd5 != "0") name += record.m_pagestylemd5;
        const std::string key = "STYLE_" + name;
        NOTE_LOG(INFO) << "bgstyle:" << name << "userStyleKey:" << key;
        const std::int32_t site = index.fetchIndexSite(key);
        // A site of zero or below counts as not found and yields the empty record without an error
        // line.
        if (site <= 0) return notecore::emptyImageRecord();
        notecore::IwDataBuffer buffer;
        // The order of the tests matters. The length is looked at only after a successful fetch,
        // and must be positive before the cast, since -1 would turn into a huge size. The last
        // test keeps the copy below inside the data: a length of 500 with 480 bytes present is
        // refused.
        if (file.fileLoad().fetchStyleData(buffer, site) != 0 || buffer.length <= 0 ||
            buffer.data.size() < std::size_t(buffer.length)) {
            NOTE_LOG(ERROR) << "fetch style data error.";
            return notecore::emptyImageRecord();
        }
        NOTE_LOG(INFO) << "lengthStyle:" << buffer.length;
        // The buffer dies with this call, so the caller gets a copy of its own, made with malloc
        // and not released here. The length is positive, so null can only mean that memory ran
        // out.
        auto* bytes = static_cast<unsigned char*>(std::malloc(std::size_t(buffer.length)));
        if (bytes == nullptr) throw std::bad_alloc();
        std::memcpy(bytes, buffer.data.data(), std::size_t(buffer.length));
        CNoteImage result = notecore::emptyImageRecord();
        result.bytes = bytes;
        // For this export the width field carries the number of bytes, not a width in pixels, and
        // the caller needs it to know where the data ends.
        result.width = buffer.length;
        result.status = 1;
        NOTE_LOG(INFO) << notecore::log::costTime("getUserStyle End.//////////", start);
        return result;
    });
}

// True means that both pages were read and their styles match. False covers different styles as
// well as bad page numbers and files or pages that cannot be read, so it does not prove a
// difference.
NOTECORE_API bool compareStyles(const char* notePath, int32_t firstPage, int32_t secondPage) {
    return runExport({"compareStyles", ExportLines::BeginEnd}, false, [&](ExportCall& call) {
        NOTE_LOG(INFO) << "notePath:" << shown(notePath) << " firstPage:" << firstPage << " secondPage:" << secondPage;
        // Page numbers start at 1 here, and lower ones are refused before the file is opened.
        if (firstPage <= 0 || secondPage <= 0) {
            NOTE_LOG(WARNING) << "error param. firstPage:" << firstPage << "secondPage:" << secondPage;
            return false;
        }
        const auto path = call.text(notePath);
        if (!path) return false;
        notecore::IwDataFile file;
        if (!file.init_datafile(*path)) {
            NOTE_LOG(ERROR) << "init_datafile error.";
            return false;
        }
        const auto first = pageStyleOf(file, firstPage, "firstPage fetchPageFeature error.");
        if (!first) return false;
        NOTE_LOG(INFO) << "firstStyle:" << first->name << " firstStyleMd5:" << first->digest;
        const auto second = pageStyleOf(file, secondPage, "secondPage fetchPageFeature error.");
        if (!second) return false;
        NOTE_LOG(INFO) << "secondStyle:" << second->name << " secondStyleMd5:" << second->digest;
        // Names are compared first, so from here on a prefix test on the first name holds for the
        // second as well.
        if (first->name != second->name) {
            NOTE_LOG(INFO) << "diff style.";
            return false;
        }
        // The digest decides only for user styles. Two pages named alike with digests "a1" and
        // "b2" differ if the name has the user prefix, and otherwise count as the same.
        if (first->name.starts_with(notecore::kUserStylePrefix)) {
            if (first->digest != second->digest) {
                NOTE_LOG(INFO) << "diff style MD5.";
                return false;
            }
            NOTE_LOG(INFO) << "same style MD5.";
            return true;
        }
        NOTE_LOG(INFO) << "same style.";
        return true;
    });
}

// Failure is turned into empty text, so a caller cannot tell an unreadable page from one whose
// style name is empty.
NOTECORE_API char* fetchPageStyle(const char* notePath, int32_t page) {
    return runExport({"fetchPageStyle", ExportLines::None}, static_cast<char*>(nullptr), [&](ExportCall& call) {
        NOTE_LOG(INFO) << "fetchPageStyle Begin.//////////";
        NOTE_LOG(INFO) << " sNotePath:" << shown(notePath) << " iPage:" << page;
        NOTE_DEBUG_LOG() << "fetchPageStyle notePath:" << shown(notePath) << ",page:" << page;
        const auto path = call.text(notePath);
        char* style = path ? styleText(path->c_str(), page, PageMaskEntry::PageStyle) : nullptr;
        NOTE_DEBUG_LOG() << "fetchPageStyle END.//////////";
        // The fallback is also made by mallocText, so the caller can release either result in the
        // same way.
        return style ? style : notecore::mallocText("");
    });
}

// Unlike fetchPageStyle, failure stays null here. A page without a digest gives "0", so the two
// cases can be told apart.
NOTECORE_API char* fetchPageStyleMD5(const char* notePath, int32_t page) {
    return runExport({"fetchPageStyleMD5", ExportLines::None}, static_cast<char*>(nullptr),
                     [&](ExportCall& call) -> char* {
                         NOTE_LOG(INFO) << "fetchPageStyleMD5 Begin.//////////";
                         NOTE_LOG(INFO) << " sNotePath:" << shown(notePath) << " iPage:" << page;
                         const auto path = call.text(notePath);
                         if (!path) return nullptr;
                         char* digest = styleText(path->c_str(), page, PageMaskEntry::PageStyleMd5);
                         // The closing line is logged only on success; after a failure the log
                         // ends with the error from styleText.
                         if (digest) NOTE_LOG(INFO) << "fetchPageStyleMD5 End.//////////";
                         return digest;
                     });
}

}  // extern "C"
