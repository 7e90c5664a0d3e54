// The exports of the editing context and of mark data: a page or one layer loaded into the
// context, mark pages checked for ink and turned into pictures, and the save decision.

#include "IwProcess/IwDataProcess/editing_page_load.h"
#include "IwProcess/IwDataProcess/iw_data_save.h"
#include "IwProcess/IwDataProcess/mark_page_data.h"
#include "IwProcess/IwDataProcess/stroke_replay.h"
#include "IwProcess/IwFileProcess/iw_data_file.h"
#include "adapter/wfile.h"
#include "adapter/wfile_sync.h"
#include "IwProcess/iwgenericsfunction/text_split.h"
#include "log/note_log.h"
#include "morvo_draw_and_recg/include/draw_line/cimage.h"
#include "morvo_draw_and_recg/include/tools/pointer2mat.h"
#include "morvo_iw/context_registry.h"
#include "morvo_iw/export_frame.h"
#include "morvo_iw/image_records.h"
#include "notecore/notecore.h"

#include <unistd.h>

#include <algorithm>
#include <string>

using notecore::ExportCall;
using notecore::ExportLines;
using notecore::IwCommon;
using notecore::lookUpContext;
using notecore::runExport;

namespace {

// Streaming a null char pointer or building a std::string from one is undefined, so arguments go
// through here first. Afterwards null and "" look the same.
const char* printable(const char* text) { return text ? text : ""; }

// Tests existence only, not whether the file can be read; an empty path counts as missing without
// asking the file system.
bool fileExists(const std::string& path) { return !path.empty() && notecore::wfileAccess(path.c_str(), F_OK) == 0; }

// Looks at the first four flags and no further; any non-zero value counts as set. Both the save
// itself and isNeedSaveFile decide by this, so they must keep sharing it.
bool anyLayerSaveFlag(const IwCommon& common) {
    return std::any_of(common.layerSaveFlags.begin(), common.layerSaveFlags.begin() + 4,
                       [](std::uint8_t flag) { return flag != 0; });
}

// One layer of the page into the context's image of it, handed out through the layer palette.
CNoteImage layerRecord(IwCommon& common, const std::string& path, std::int32_t page, const std::string& layerName) {
    // Refused before the file is opened, so the context stays unchanged.
    if (layerName == "BGLAYER") {
        NOTE_LOG(ERROR) << "not support bglayer error";
        return notecore::emptyImageRecord();
    }
    notecore::IwFileLoad load;
    if (!load.init_fileload(path)) {
        NOTE_LOG(ERROR) << "init_datafile error";
        return notecore::emptyImageRecord();
    }
    notecore::IwPageFeature record;
    // Only the orientation is requested, so no other field of the record may be relied on here.
    // Zero means success.
    if (load.fetchPageFeature(record, page, notecore::PageFeatureMask::only({notecore::PageMaskEntry::Orientation})) != 0) {
        NOTE_LOG(ERROR) << "fetchPageFeature error";
        return notecore::emptyImageRecord();
    }
    // Combines the context's current rotation with the orientation stored for the page. This
    // replaces what the context holds for the layer, so it must come before the image is read by
    // name below.
    if (notecore::loadNotePageLayer(common, path, page, layerName, common.rotationType, record.m_orientation) != 0) {
        NOTE_LOG(ERROR) << "loadNotePageLayer error";
        return notecore::emptyImageRecord();
    }
    return notecore::imageRecordOf(notecore::convertTo32BitMatForLayer(notecore::cimage2Mat(common.layerImageByName(layerName))), 1);
}

// The shared body of loadNoteDataByLayer and loadBuffDataByLayer. Its frame writes no lines: each
// caller logs its own Begin text first, at its own level, and the End text below is the same for
// both.
CNoteImage layerExport(const char* name, const char* notePath, int32_t page, const char* layerName, int64_t context) {
    const CNoteImage image = runExport({name, ExportLines::None}, notecore::emptyImageRecord(), [&](ExportCall& call) {
        const std::shared_ptr<IwCommon> common = lookUpContext(context, name);
        if (!common) return notecore::emptyImageRecord();
        // Both arguments are read before either is tested, so two missing ones give two ERROR
        // lines. The context is looked up earlier, so with an unknown handle neither is read.
        const auto path = call.text(notePath);
        const auto layer = call.text(layerName);
        if (!path || !layer) return notecore::emptyImageRecord();
        return layerRecord(*common, *path, page, *layer);
    });
    // Stands outside the frame, so it is also written after an empty record, whether that came
    // from a failed check or an exception.
    NOTE_LOG(INFO) << "loadBuffLayerData End.////////// cost time:";
    return image;
}

constexpr const char* kReplayEnd = "loadNoteDataFromFile End.////////// cost time:";

}  // namespace

extern "C" {

// Replays the strokes of a temporary file into a note. The checks run in a fixed order: arguments,
// context, then the temporary file, so an unknown handle gives false even when there is nothing to
// replay.
NOTECORE_API bool loadNoteDataFromFile(const char* notePath, const char* tempPath, int32_t page, int64_t context) {
    return runExport({"loadNoteDataFromFile", ExportLines::None}, false, [&] {
        NOTE_DEBUG_LOG() << "loadNoteDataFromFile common.//////////" << context;
        NOTE_DEBUG_LOG() << "loadNoteDataFromFile sNotePath:" << printable(notePath) << ", iPage:" << page
                         << ", tempPath:" << printable(tempPath);
        const std::string path = printable(notePath);
        const std::string temporary = printable(tempPath);
        // If both are empty, the debug line names only the note path.
        if (path.empty() || temporary.empty()) {
            NOTE_LOG(ERROR) << "para is empty.";
            NOTE_DEBUG_LOG() << (path.empty() ? "loadNoteDataFromFile para is empty." : "loadNoteDataFromFile temp is empty.");
            return false;
        }
        const std::shared_ptr<IwCommon> common = lookUpContext(context, "loadNoteDataFromFile");
        if (!common) return false;
        // No temporary file means there is nothing to replay, which counts as success: the answer
        // is true, and neither the context nor the note is touched.
        if (!fileExists(temporary)) {
            NOTE_LOG(INFO) << "note temp file not exist.";
            NOTE_DEBUG_LOG() << "loadNoteDataFromFile note temp file not exist.";
            NOTE_LOG(INFO) << kReplayEnd;
            return true;
        }
        const bool replayed = notecore::loadNoteDataFromFileImpl(*common, path, temporary, page);
        if (replayed) {
            // Synced only after a successful replay. A failed one returns false without it, though
            // both ways write the End text.
            notecore::wfsyncFile(path.c_str());
        } else {
            NOTE_LOG(ERROR) << "loadNoteDataFromFile failed.";
            NOTE_DEBUG_LOG() << "loadNoteDataFromFile failed";
        }
        NOTE_LOG(INFO) << kReplayEnd;
        return replayed;
    });
}

// Saves the page only if a layer flag asks for it. False means an unknown context, a failed
// saveNotePage or an exception; a page that needed no save gives true.
NOTECORE_API bool saveCurrentLayers(const char* notePath, int32_t page, const char* layers, const char* tempPath,
                                    int32_t defragFlag, int64_t context) {
    return runExport({"saveCurrentLayers", ExportLines::BeginEndTimed}, false, [&] {
        NOTE_LOG(INFO) << "path:" << printable(notePath) << " page:" << page << " layer:" << printable(layers)
                       << " tmppath:" << printable(tempPath) << " defragflag:" << defragFlag;
        const std::shared_ptr<IwCommon> common = lookUpContext(context, "saveCurrentLayers");
        if (!common) return false;
        // Logged ahead of the decision, so the log shows the flags it was based on.
        common->logLayerFlags();
        if (!anyLayerSaveFlag(*common)) {
            // Falls through to the common end rather than returning, so eraseCount is cleared here
            // too.
            NOTE_LOG(INFO) << "page no need save";
        } else if (!notecore::saveNotePage(*common, printable(notePath), page,
                                           notecore::splitString(printable(layers), ","))) {
            // Returns before eraseCount is cleared. After a failed save a non-zero count remains,
            // and isNeedSaveFile can still ask for the save.
            NOTE_LOG(ERROR) << "saveNotePage error";
            return false;
        }
        // The temporary stroke file stays: the save step wrote none of its strokes to the note.
        common->eraseCount = 0;
        return true;
    });
}

// Replaces the context's layers with those of a page. Arguments are checked before anything is
// reset, so a missing file or an empty layer list leaves the loaded layers as they were.
NOTECORE_API bool loadCurrentLayers(const char* notePath, int32_t page, const char* layers, int64_t context) {
    return runExport({"loadCurrentLayers", ExportLines::BeginEndTimed}, false, [&](ExportCall&) {
        NOTE_LOG(INFO) << " sNotePath:" << printable(notePath) << " iPage:" << page
                       << " sLayerName:" << printable(layers);
        const std::shared_ptr<IwCommon> common = lookUpContext(context, "loadCurrentLayers");
        if (!common) return false;
        const std::string path = printable(notePath);
        const std::string layerList = printable(layers);
        // Stays false on each error branch; none of them returns early, so the flags are logged
        // below in every case once the context is found.
        bool loaded = false;
        if (!fileExists(path)) {
            NOTE_LOG(ERROR) << "sNotePath error.";
        } else if (layerList.empty()) {
            NOTE_LOG(ERROR) << "sLayers is empty.";
        } else {
            // Clears the old content before the load fills it again. If loadNotePage then fails,
            // the previous layers are not restored here, and the caller has to load a page again.
            common->resetLayers();
            if (notecore::loadNotePage(*common, path, page, layerList, common->rotationType, false) != 0) {
                NOTE_LOG(ERROR) << "loadNotePage error.";
            } else {
                notecore::logTrails(common->trails);
                loaded = true;
            }
        }
        common->logLayerFlags();
        return loaded;
    });
}

// Hands out one layer of a page as a picture, and leaves that layer loaded in the context as a
// side effect.
NOTECORE_API CNoteImage loadNoteDataByLayer(const char* notePath, int32_t page, const char* layerName,
                                            int64_t context) {
    // Written by hand because the frame in layerExport has its lines turned off; it appears even
    // when the handle is unknown.
    NOTE_LOG(INFO) << "loadNoteDataByLayer Begin.//////////";
    NOTE_LOG(INFO) << "sNotePath:" << printable(notePath) << " iPage:" << page << "sLayerName:" << printable(layerName);
    NOTE_LOG(INFO) << "path:" << printable(notePath) << " page:" << page << " layername:" << printable(layerName);
    return layerExport("loadNoteDataByLayer", notePath, page, layerName, context);
}

// Does the same work as loadNoteDataByLayer; what differs is the name in the log and the debug
// level of these first lines.
NOTECORE_API CNoteImage loadBuffDataByLayer(const char* notePath, int32_t page, const char* layerName,
                                            int64_t context) {
    NOTE_DEBUG_LOG() << "loadBuffDataByLayer Begin.//////////";
    NOTE_DEBUG_LOG() << "path:" << printable(notePath) << " page:" << page << " layername:" << printable(layerName);
    return layerExport("loadBuffDataByLayer", notePath, page, layerName, context);
}

NOTECORE_API CNoteImage loadMarkData(const char* markPath, int32_t page, bool trimming, int64_t context) {
    return runExport({"loadMarkData", ExportLines::BeginEndTimed}, notecore::emptyImageRecord(), [&] {
        const std::shared_ptr<IwCommon> common = lookUpContext(context, "loadMarkData");
        if (!common) return notecore::emptyImageRecord();
        // A null path arrives as "", so loadMarkPage has to cope with an empty path itself.
        return notecore::loadMarkPage(*common, printable(markPath), page, trimming);
    });
}

// Needs no context: the third parameter is ignored, so the call works the same with any value
// there, even one that is no valid handle.
NOTECORE_API CNoteImage loadMarkDataWithColor(const char* markPath, int32_t page, int64_t unused, int32_t colourType) {
    (void)unused;
    NOTE_DEBUG_LOG() << "loadMarkDataWithColor Begin.//////////";
    // The frame only catches exceptions here. The Begin and End lines around it are debug lines,
    // and the End line follows a failure as well.
    const CNoteImage image = runExport({"loadMarkDataWithColor", ExportLines::None}, notecore::emptyImageRecord(), [&] {
        return notecore::loadColouredMarkPage(printable(markPath), page, colourType);
    });
    NOTE_DEBUG_LOG() << "loadMarkDataWithColor End.////////// cost time:";
    return image;
}

// True means the page counts as empty. False covers more than a page with ink: a missing path and
// an exception give it too, so callers can't take it as proof of ink.
NOTECORE_API bool checkMarkPageEmpty(const char* markPath, int32_t page) {
    return runExport({"checkMarkPageEmpty", ExportLines::BeginEnd}, false, [&](ExportCall& call) {
        const auto path = call.text(markPath, "checkMarkPageEmpty para is empty.");
        if (!path) return false;
        if (notecore::fetchMarkPageTrails(*path, page)) return true;
        NOTE_LOG(INFO) << "checkMarkPageEmpty markPageData is not empty.";
        // Makes finish() return at once, so a page with ink leaves a Begin line without an End
        // line. The other ways out of the body still write theirs.
        call.skipEnd();
        return false;
    });
}

// Decides by comparing the note on disk with the context, in this order: number of trails, erase
// count, then unused trails if caseFlag asks for them. The first test that applies settles the
// answer. Nothing is saved here, and false also stands for an unknown context, an unreadable note
// or an exception.
NOTECORE_API bool isNeedSaveFile(const char* notePath, int32_t page, int32_t caseFlag, int64_t context) {
    return runExport({"isNeedSaveFile", ExportLines::BeginEndMarked}, false, [&] {
        NOTE_LOG(INFO) << " path:" << printable(notePath) << " page:" << page << " iCaseFlag:" << caseFlag;
        const std::shared_ptr<IwCommon> common = lookUpContext(context, "isNeedSaveFile");
        if (!common) return false;
        common->logLayerFlags();
        notecore::IwDataFile dataFile;
        if (!dataFile.init_datafile(printable(notePath))) {
            NOTE_LOG(ERROR) << "init_datafile error.";
            return false;
        }
        notecore::IwPageFeature record;
        // Requests just the parts listed in the mask; the code below reads nothing from the record
        // but m_trailsize.
        if (dataFile.fileLoad().fetchPageFeature(record, page, notecore::PageFeatureMask::only(
                                                                   {notecore::PageMaskEntry::TotalPath,
                                                                    notecore::PageMaskEntry::StrokeHead})) != 0) {
            NOTE_LOG(ERROR) << "fetchPageFeature error.";
            return false;
        }
        const auto inContext = std::int32_t(common->trails.size());
        // With 12 trails in the note and 15 in the context, the layer flags alone decide: one set
        // flag gives true, none gives false. The erase count and caseFlag are not consulted on
        // this branch.
        if (record.m_trailsize != inContext) {
            NOTE_LOG(INFO) << "pathSize:" << record.m_trailsize << " pageSize:" << inContext;
            NOTE_LOG(INFO) << "trails changed, need save. next check layer save flag.";
            if (anyLayerSaveFlag(*common)) {
                NOTE_LOG(INFO) << "layer save flag true, need save.";
                return true;
            }
            NOTE_LOG(INFO) << "layer save flag all false, no need save.";
            return false;
        }
        // Equal counts can hide a change: a note with 12 trails that loses one and gains one still
        // has 12. A non-zero erase count therefore asks for a save, until saveCurrentLayers
        // succeeds and sets it back to 0.
        if (common->eraseCount != 0) {
            NOTE_LOG(INFO) << "restore and refund, need save.";
            return true;
        }
        // A negative status marks an unused trail. One trail with status -1 gives true if caseFlag
        // is 1, but with caseFlag 0 it is not looked for and the answer is false. Searching from
        // the back affects only how soon a match is found.
        if (caseFlag == 1 && std::any_of(common->trails.rbegin(), common->trails.rend(),
                                         [](const notecore::TrailContainer& trail) { return trail.m_trailStatus < 0; })) {
            NOTE_LOG(INFO) << "unuse trail find, need save and delete trail.";
            return true;
        }
        NOTE_LOG(INFO) << "trails not changed,no restore and refund, no need save.";
        return false;
    });
}

}  // extern "C"
