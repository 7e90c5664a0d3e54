// The exports of a page's layer texts: whether its handwriting layer is drawn, and its layer
// description and list, read and stored.

#include "IwProcess/IwDataProcess/page_layer_texts.h"
#include "adapter/wfile.h"
#include "adapter/wfile_sync.h"
#include "log/note_log.h"
#include "morvo_iw/c_results.h"
#include "morvo_iw/export_frame.h"
#include "notecore/notecore.h"

#include <algorithm>
#include <string>

using notecore::ExportCall;
using notecore::ExportLines;
using notecore::runExport;

extern "C" {

NOTECORE_API bool IsNeedDrawTitleShadow(const char* notePath, int32_t page) {
    // With ExportLines::None the frame writes no lines, so the early returns below leave just
    // their error line.
    return runExport({"IsNeedDrawTitleShadow", ExportLines::None}, false, [&](ExportCall& call) {
        const auto path = call.text(notePath, "para is empty");
        if (!path) return false;
        if (notecore::wfileAccess(path->c_str(), 0) != 0) {
            NOTE_LOG(ERROR) << "file not exist";
            return false;
        }
        const std::string layers = notecore::fetchPageLayerSeqText(*path, page);
        NOTE_LOG(INFO) << "sLayerSeq:" << layers;
        // A plain, case-sensitive substring search: "MAINLAYER" at any place in the text counts,
        // so "LAYER1,MAINLAYER" gives true and "LAYER1" gives false.
        const bool drawn = layers.find("MAINLAYER") != std::string::npos;
        NOTE_LOG(INFO) << "IsNeedDrawTitleShadow.////////// " << (drawn ? 1 : 0);
        return drawn;
    });
}

NOTECORE_API char* fetchPageLayerinfo(const char* notePath, int32_t page) {
    // The cast makes the result type char*. A bare nullptr would make it std::nullptr_t, which
    // cannot take the body's pointer.
    return runExport({"fetchPageLayerinfo", ExportLines::None}, static_cast<char*>(nullptr),
                     [&](ExportCall& call) -> char* {
                         NOTE_LOG(INFO) << "fetchPageLayerinfo Begin.//////////";
                         NOTE_LOG(INFO) << "path:" << (notePath ? notePath : "") << " page:" << page;
                         const auto path = call.text(notePath);
                         if (!path) return nullptr;
                         std::string layerInfo = notecore::fetchPageLayerinfoImpl(*path, page);
                         NOTE_LOG(INFO) << "sLayerInfo:" << layerInfo;
                         // Each '#' of the stored text is handed out as ':', so {"id"#1} becomes
                         // {"id":1}. The log line above still shows the stored form.
                         std::replace(layerInfo.begin(), layerInfo.end(), '#', ':');
                         // A malloc'd copy, which the caller has to free.
                         char* result = notecore::mallocText(layerInfo);
                         NOTE_LOG(INFO) << "fetchPageLayerinfo End.//////////";
                         return result;
                     });
}

NOTECORE_API bool setPageLayerinfo(const char* notePath, int32_t page, const char* layerInfo) {
    return runExport({"setPageLayerinfo", ExportLines::BeginEnd}, false, [&](ExportCall& call) {
        // The arguments are logged before they are checked, so null is replaced here; streaming a
        // null char pointer is undefined.
        NOTE_LOG(INFO) << "path:" << (notePath ? notePath : "") << " page:" << page
                       << " layerinfo:" << (layerInfo ? layerInfo : "");
        const auto path = call.text(notePath);
        if (!path) return false;
        if (!notecore::setPageLayerinfoImpl(*path, page, notecore::argumentText(layerInfo))) {
            NOTE_LOG(ERROR) << "setPageLayerinfo error";
            return false;
        }
        // Flushed only after the text was stored; a failed store has already returned.
        notecore::wfsyncFile(path->c_str());
        return true;
    });
}

NOTECORE_API bool setPageLayerinfoandseq(const char* notePath, int32_t page, const char* layerInfo,
                                         const char* layerSeq) {
    return runExport({"setPageLayerinfoandseq", ExportLines::BeginEnd}, false, [&](ExportCall& call) {
        std::string description = notecore::argumentText(layerInfo);
        std::string layers = notecore::argumentText(layerSeq);
        // Empty or null texts are replaced by these placeholder words before the store, so the
        // page gets "none" and "nolayer" instead of empty texts.
        if (description.empty()) description = "none";
        if (layers.empty()) layers = "nolayer";
        const auto path = call.text(notePath);
        if (!path) return false;
        NOTE_LOG(INFO) << "path:" << *path << " page:" << page << " layerinfo:" << description
                       << " layerseq:" << layers;
        const std::int32_t code = notecore::setPageLayerinfoandseqImpl(*path, page, description, layers);
        NOTE_LOG(INFO) << "setPageLayerinfoandseq iwDataOperationFile setPageLayerinfoandseq End. iRect:" << code;
        // -1 is the failure. 0 flushes the note and answers true; any other code answers true
        // without a flush.
        if (code == -1) return false;
        if (code == 0) notecore::wfsyncFile(path->c_str());
        return true;
    });
}

}  // extern "C"
