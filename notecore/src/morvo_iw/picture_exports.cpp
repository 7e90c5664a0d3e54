// The exports that turn pages and titles into pictures: thumbnails as picture files, whole
// pages as pixel records, a mark page as a coloured picture, title pictures, and a pixel record
// saved as a picture. A picture export reports success only when its file was written.

#include "IwProcess/IwDataProcess/file_cover.h"
#include "IwProcess/IwDataProcess/page_layer_texts.h"
#include "IwProcess/IwDataProcess/page_pictures.h"
#include "IwProcess/IwDataProcess/title_pictures.h"
#include "IwProcess/IwFileProcess/IwFileOperation/iw_file_load.h"
#include "IwProcess/iwprocessglobal/file_identification.h"
#include "IwProcess/iwprocessglobal/file_versions.h"
#include "adapter/wfile.h"
#include "adapter/wfile_dirs.h"
#include "log/note_log.h"
#include "morvo_draw_and_recg/include/tools/pointer2mat.h"
#include "morvo_iw/c_results.h"
#include "morvo_iw/context_registry.h"
#include "morvo_iw/export_frame.h"
#include "morvo_iw/image_records.h"
#include "notecore/notecore.h"

#include <opencv2/imgproc.hpp>

#include <string>

using notecore::ExportCall;
using notecore::ExportLines;
using notecore::runExport;

namespace {

// Null and empty text become the same thing here, so an empty check in a caller also covers null,
// and a std::string can be built from the result, which a null pointer would not allow.
const char* shown(const char* text) { return text ? text : ""; }

// The path of a failed cover: a constant of the library, never to be freed.
char kNoCoverPath[] = "";

using NotePictureWorker = std::int32_t (*)(std::int64_t, std::string, int, std::string, notecore::RequestedSize&,
                                           std::string);

// The two note thumbnail exports: checks, the page's layer list, the worker.
bool noteThumbnail(const char* name, NotePictureWorker worker, const char* failureText, const char* notePath,
                   int32_t page, const char* pngPath, int32_t width, int32_t height, int64_t context) {
    return runExport({name, ExportLines::BeginEndTimed}, false, [&] {
        NOTE_LOG(INFO) << "path:" << shown(notePath) << " page:" << page << " width:" << width << " height:" << height
                       << " savePath:" << shown(pngPath);
        // The context and the paths are tested before any folder is made, so a call with a wrong
        // note path leaves no new folders behind.
        if (!notecore::lookUpContext(context, name)) return false;
        const std::string path = shown(notePath);
        const std::string picture = shown(pngPath);
        if (path.empty() || picture.empty() || notecore::wfileAccess(path.c_str(), 0) != 0) {
            NOTE_LOG(ERROR) << "para error.(empty or not exist)";
            return false;
        }
        if (!notecore::mkMutiDir(picture.c_str())) {
            NOTE_LOG(ERROR) << "parseAndCreateFileDirIfNotExists error";
            return false;
        }
        // The layer text is logged and handed on as it comes, with no test for empty; what an
        // empty text means is left to the worker.
        const std::string layers = notecore::fetchPageLayerSeqText(path, page);
        NOTE_LOG(INFO) << "sLayerSeq:" << layers;
        // The workers take the size by non-const reference, so it has to be a named object.
        // Whatever a worker changes in it stays in this call and is not reported to the caller.
        notecore::RequestedSize size{width, height};
        if (worker(context, path, page, layers, size, picture) != 0) {
            NOTE_LOG(ERROR) << failureText;
            return false;
        }
        return true;
    });
}

// A mark page's MAINLAYER in the colour type at page size; empty after the failure is logged.
cv::Mat markPage(const std::string& path, int32_t page, std::int32_t colourType) {
    notecore::IwFileLoad load;
    if (!load.init_fileload(path)) {
        NOTE_LOG(ERROR) << "IwFileLoad init_fileload failed";
        return {};
    }
    cv::Mat picture;
    // A load that reports success but leaves the picture empty also counts as failed, so callers
    // need only test the returned picture with empty().
    if (!load.loadMarkPageImpl(path, page, picture, colourType) || picture.empty()) {
        NOTE_LOG(ERROR) << "loadMarkPageCimage failed";
        return {};
    }
    notecore::IwPageFeature record;
    if (load.fetchPageFeature(record, page,
                              notecore::PageFeatureMask::only({notecore::PageMaskEntry::Orientation})) != 0) {
        NOTE_LOG(ERROR) << "fetchPageFeature failed";
        return {};
    }
    return picture;
}

// An empty record whose status is set to -1. loadNotePageBitmapForPC returns it when the note
// cannot be opened, but a plain empty record when rendering fails; loadMarkPageBitmapForPC returns
// it for each failure of markPage.
CNoteImage failedOpenRecord() {
    CNoteImage record = notecore::emptyImageRecord();
    record.status = -1;
    return record;
}

// The title picture written to the PNG path; the loader reads the title with its bitmap.
template <typename LoadTitle>
bool writeTitlePicture(const std::string& path, const std::string& pngPath, LoadTitle loadTitle) {
    notecore::IwFileLoad load;
    if (!load.init_fileload(path)) {
        NOTE_LOG(ERROR) << "init_fileload failed";
        return false;
    }
    const std::string version = notecore::readFileTypeAndVersion(path.c_str());
    notecore::IwTitleFeature title;
    // The loader is handed the opened load object, so it must not run before init_fileload has
    // succeeded. It returns 0 on success. Callers bind their page and number into it, which lets
    // note titles and page titles share all the other steps.
    if (loadTitle(load, title) != 0) {
        NOTE_LOG(ERROR) << "loadPageTitleFeature error";
        return false;
    }
    const auto picture = notecore::titlePicture(title, version);
    if (!picture) return false;
    // The folder is made only once there is a picture to put in it, so a title that cannot be
    // loaded or drawn creates nothing on disk.
    if (!notecore::mkMutiDir(pngPath.c_str())) {
        NOTE_LOG(ERROR) << "parseAndCreateFileDirIfNotExists error";
        return false;
    }
    return notecore::iw_imwrite(pngPath, *picture);
}

}  // namespace

extern "C" {

// The flag tells who owns the path: with true it is text made by mallocText for the caller, with
// false it is the constant kNoCoverPath. A caller must therefore look at the flag before freeing
// the path.
NOTECORE_API CoverResult fetchFileCover(const char* notePath, int32_t page, const char* coverDir, int32_t coverWidth,
                                        int32_t coverHeight, int32_t flagType, bool recoverFlag, int64_t context) {
    const CoverResult noCover{false, kNoCoverPath};
    return runExport({"fetchFileCover", ExportLines::BeginEnd}, noCover, [&](ExportCall& call) {
        NOTE_LOG(INFO) << "sNotePath:" << shown(notePath) << " coverDir:" << shown(coverDir)
                       << " coverWidth:" << coverWidth << " coverHeight:" << coverHeight << " flagType:" << flagType
                       << " recoverFlag:" << recoverFlag;
        const auto path = call.text(notePath, "para is empty");
        if (!path) return noCover;
        const auto folder = call.text(coverDir, "para is empty");
        if (!folder || !notecore::lookUpContext(context, "fetchFileCover")) return noCover;
        const notecore::FileCover cover = notecore::fetchFileCoverImpl(context, *path, page, *folder, coverWidth,
                                                                       coverHeight, flagType, recoverFlag);
        // Flag 1 alone counts as a cover. Any other value gives the failed result, and a path that
        // came with it is dropped.
        if (cover.flag != 1) return noCover;
        return CoverResult{true, notecore::mallocText(cover.path)};
    });
}

NOTECORE_API bool generateThumbnails(const char* notePath, int32_t page, const char* pngPath, int32_t width,
                                     int32_t height, int64_t context) {
    return noteThumbnail("generateThumbnails", &notecore::fetchNotePagePngWithSpecifySize,
                         "fetchNotePagePngWithSpecifySize error.", notePath, page, pngPath, width, height, context);
}

// Differs from generateThumbnails only in its name, worker and failure text, so a change to the
// checks in noteThumbnail reaches both exports.
NOTECORE_API bool generateNoteThumnailForPC(const char* notePath, int32_t page, const char* pngPath, int32_t width,
                                            int32_t height, int64_t context) {
    return noteThumbnail("generateNoteThumnailForPC", &notecore::fetchNotePagePngWithSpecifySizeForPC,
                         "fetchNotePagePngWithSpecifySizeForPC error", notePath, page, pngPath, width, height,
                         context);
}

NOTECORE_API bool generateMarkThumbnails(const char* markPath, int32_t page, const char* pngPath, int32_t width,
                                         int32_t height) {
    // No End line when the mark is missing, so the frame's lines are written here.
    return runExport({"generateMarkThumbnails", ExportLines::None}, false, [&] {
        // Taken before the first log line, so the time on the End line also covers the file check.
        const notecore::WallTime start = notecore::noteClock().now();
        NOTE_LOG(INFO) << "generateMarkThumbnails Begin.//////////";
        NOTE_LOG(INFO) << "path:" << shown(markPath) << " page:" << page << " width:" << width << " height:" << height
                       << " savePath:" << shown(pngPath);
        const std::string path = shown(markPath);
        if (notecore::wfileAccess(path.c_str(), 0) != 0) {
            NOTE_LOG(ERROR) << "sMarkPath not exist.";
            return false;
        }
        // The steps sit in a lambda of their own so that each of their returns still reaches the
        // End line below. A step moved out into the enclosing lambda would skip that line when it
        // returns early.
        const bool made = [&] {
            if (!notecore::mkMutiDir(shown(pngPath))) {
                NOTE_LOG(ERROR) << "parseAndCreateFileDirIfNotExists error";
                return false;
            }
            // The test is for equality, not for a minimum, so a version newer than
            // kCurrentFileVersion is refused as well. The picture's folder has already been made
            // at this point and stays.
            if (notecore::readFileVersion(path.c_str()) != notecore::kCurrentFileVersion) {
                NOTE_LOG(ERROR) << "old file version. not supported.";
                return false;
            }
            notecore::RequestedSize size{width, height};
            if (notecore::generateMarkThumbnailsImpl(path, page, size, shown(pngPath)) != 0) {
                NOTE_LOG(ERROR) << "generateMarkThumByThread failed";
                return false;
            }
            return true;
        }();
        NOTE_LOG(INFO) << notecore::log::costTime("generateMarkThumbnails End.//////////", start);
        return made;
    });
}

NOTECORE_API CNoteImage loadNotePageBitmapForPC(const char* notePath, int32_t page, float ratio) {
    return runExport({"loadNotePageBitmapForPC", ExportLines::BeginEndTimed}, notecore::emptyImageRecord(), [&] {
        const std::string path = shown(notePath);
        notecore::IwFileLoad load;
        if (!load.init_fileload(path)) {
            NOTE_LOG(ERROR) << "IwFileLoad init_fileload failed";
            return failedOpenRecord();
        }
        cv::Mat picture;
        // A render that reports success with an empty picture counts as failed, and the log line
        // then shows 0.
        const bool rendered = load.loadNotePageForPCImpl(path, page, picture) && !picture.empty();
        NOTE_LOG(INFO) << "loadNotePageBitmapForPC test return_code:" << (rendered ? 1 : 0);
        if (!rendered) return notecore::emptyImageRecord();
        return notecore::scaledImageRecord(picture, ratio);
    });
}

// Takes no ratio, so the picture goes out at the size markPage gives it. The fallback handed to
// runExport and the result of a failed load are the same record with status -1.
NOTECORE_API CNoteImage loadMarkPageBitmapForPC(const char* markPath, int32_t page) {
    return runExport({"loadMarkPageBitmapForPC", ExportLines::BeginEndTimed}, failedOpenRecord(), [&] {
        const cv::Mat picture = markPage(shown(markPath), page, -1);
        if (picture.empty()) return failedOpenRecord();
        return notecore::imageRecordOf(picture, 1);
    });
}

NOTECORE_API bool loadMarkPageWithColorPngForPC(const char* markPath, int32_t page, int32_t colourType, int32_t width,
                                                int32_t height, const char* pngPath) {
    return runExport({"loadMarkPageWithColorPngForPC", ExportLines::BeginEndTimed}, false, [&] {
        cv::Mat picture = markPage(shown(markPath), page, colourType);
        if (picture.empty()) return false;
        // The picture is turned a quarter when it and the requested box lie in opposite
        // directions. For a box of 1600 by 1200 and a picture 1404 wide and 1872 high, width >
        // height and tallPicture both hold, so it becomes 1872 wide and 1404 high. The comparisons
        // are strict, so a square box or a square picture is not turned.
        const bool tallPicture = picture.rows > picture.cols;
        const bool widePicture = picture.rows < picture.cols;
        if ((width > height && tallPicture) || (width < height && widePicture))
            cv::rotate(picture, picture, cv::ROTATE_90_COUNTERCLOCKWISE);
        // Must stand before the resize, since a side of 0 or less is no valid picture size.
        if (width <= 0 || height <= 0) {
            NOTE_LOG(ERROR) << "ratio error";
            return false;
        }
        // The box is passed on as it is, with no step that keeps the proportions: 1872 by 1404 put
        // into 1600 by 1000 is scaled by about 0.85 across and 0.71 down.
        return notecore::iw_imwrite(shown(pngPath), notecore::resizedArea(picture, cv::Size(width, height)));
    });
}

NOTECORE_API bool generateNoteTitlePngForPC(const char* notePath, int32_t number, const char* pngPath) {
    return runExport({"generateNoteTitlePngForPC", ExportLines::BeginEndTimed}, false, [&] {
        NOTE_LOG(INFO) << "sNotePath:" << shown(notePath) << " iNum:" << number << " sPngPath:" << shown(pngPath);
        const std::string path = shown(notePath);
        // The lambda captures path and number by reference, which holds because writeTitlePicture
        // calls it before returning and does not keep it.
        return writeTitlePicture(path, shown(pngPath), [&](notecore::IwFileLoad& load, notecore::IwTitleFeature& title) {
            return load.loadNoteTitleFeature(title, path, number, true);
        });
    });
}

// Finds its title by page and number together, where generateNoteTitlePngForPC passes a number
// alone; loading, drawing and writing are shared through writeTitlePicture.
NOTECORE_API bool generatePageTitlePng(const char* notePath, int32_t page, int32_t number, const char* pngPath) {
    return runExport({"generatePageTitlePng", ExportLines::BeginEndTimed}, false, [&] {
        NOTE_LOG(INFO) << "sNotePath:" << shown(notePath) << " iPage:" << page << " iNum:" << number
                       << " sPngPath:" << shown(pngPath);
        const std::string path = shown(notePath);
        return writeTitlePicture(path, shown(pngPath), [&](notecore::IwFileLoad& load, notecore::IwTitleFeature& title) {
            return load.loadPageTitleFeature(title, path, page, number, true);
        });
    });
}

// The record comes by value, but its pixel pointer still leads to the caller's memory. Once the
// checks have passed, that buffer is left in B, G, R, A order, so the caller must refill it before
// using it as an R, G, B, A record again.
NOTECORE_API bool bitmapSaveAsPng(CNoteImage image, const char* pngPath) {
    return runExport({"bitmapSaveAsPng", ExportLines::None}, false, [&] {
        NOTE_LOG(INFO) << "bitmapSaveAsPng pngSavePath:" << shown(pngPath);
        // The inner lambda lets a refused record and a finished write both reach the END line.
        const bool written = [&] {
            // Null and sides below 1 are all that can be tested here. The caller has to supply
            // width * height * 4 bytes, so a record of 100 by 50 needs 20000.
            if (image.pixel == nullptr || image.width <= 0 || image.height <= 0) {
                NOTE_LOG(ERROR) << "bitmapSaveAsPng para error";
                return false;
            }
            // The record's R, G, B, A bytes become the B, G, R, A order pictures are written in,
            // in the caller's buffer.
            cv::Mat pixels(image.height, image.width, CV_8UC4, image.pixel);
            NOTE_LOG(INFO) << "bitmapSaveAsPng matBitmap.//////////";
            cv::Mat swapped;
            cv::cvtColor(pixels, swapped, cv::COLOR_RGBA2BGRA);
            // pixels already has the size and type of swapped, so copyTo writes into the existing
            // buffer instead of allocating a new one.
            swapped.copyTo(pixels);
            NOTE_LOG(INFO) << "bitmapSaveAsPng wrrite.//////////";
            return notecore::iw_imwrite(shown(pngPath), pixels);
        }();
        NOTE_LOG(INFO) << "bitmapSaveAsPng END.//////////";
        return written;
    });
}

}  // extern "C"
