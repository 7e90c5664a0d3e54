// The copy of pages from one note into another.

#include "IwProcess/IwFileProcess/IwFileOperation/in_place_edit.h"
#include "IwProcess/IwFileProcess/IwFileOperation/iw_file_add.h"
#include "IwProcess/IwFileProcess/IwFileOperation/page_annotation_copy.h"
#include "IwProcess/IwFileProcess/iw_data_file.h"
#include "IwProcess/IwFileProcess/iwdatafile/page_block_writers.h"
#include "IwProcess/IwFileProcess/iwdatafile/stroke_sources.h"
#include "IwProcess/iwgenericsfunction/machine_types.h"
#include "IwProcess/iwgenericsfunction/stroke_renumbering.h"
#include "IwProcess/iwprocessglobal/block_writers.h"
#include "IwProcess/iwprocessglobal/checked_steps.h"
#include "IwProcess/iwprocessglobal/container_format.h"
#include "IwProcess/iwprocessglobal/feature_writers.h"
#include "IwProcess/iwprocessglobal/file_identifiers.h"
#include "IwProcess/iwprocessglobal/file_versions.h"
#include "IwProcess/iwprocessglobal/total_path.h"
#include "adapter/wfile.h"
#include "adapter/wfile_dirs.h"
#include "adapter/wfile_sync.h"
#include "log/note_log.h"

#include <algorithm>

namespace notecore {
namespace {

using log::ErrmsgLabel;

// The name of a page's style block: a built-in style by its name, a user's style by its name
// and its picture's MD5.
std::string styleKeyName(const IwPageFeature& page) {
    // A built-in style is told by its "style_" prefix, and its MD5 is ignored even when one is
    // set.
    if (page.m_pagestyle.starts_with("style_")) return page.m_pagestyle;
    // An empty MD5 and "0" are treated alike, so such a style is keyed by its bare name. Appending
    // the "0" would give one style two different keys.
    if (page.m_pagestylemd5.empty() || page.m_pagestylemd5 == "0") return page.m_pagestyle;
    return page.m_pagestyle + page.m_pagestylemd5;
}

// Writes a note without pages: the header, the file feature block, a footer whose one item gives
// that block's offset, and a tail that gives the footer's offset. Both offsets are taken with
// ftell just before the block they name, so the order of the writes matters. Returns 0, 5 when the
// directory cannot be made, 1 when the open fails, 18 for a failed write and 33 for a failed
// close. A failure can leave a partial file, which the caller removes.
std::int32_t createNote(const std::string& path, const IwFileFeature& source) {
    if (!mkMutiDir(path.c_str())) {
        NOTE_LOG(ERROR) << "parseAndCreateFileDirIfNotExists error";
        return 5;
    }
    // "wb+" empties an existing file, so what an interrupted run left at this path is overwritten
    // and not extended.
    IwStream stream = iwfopen(path.c_str(), "wb+");
    if (!stream) {
        NOTE_LOG_SYSTEM_ERROR(" open file failed.-----errno:", ErrmsgLabel::Plain);
        return 1;
    }
    const std::string header = std::string(container::kNoteTypeWord) + std::string(kCurrentFileVersion);
    if (!writeHeaderStrToFile(stream, header)) {
        NOTE_LOG(ERROR) << "writeHeaderStrToFile error";
        return 18;
    }
    const auto feature = static_cast<std::int32_t>(std::ftell(stream.get()));
    const std::int32_t machineType = machineTypeFromName(source.normaliseMachineType());
    // The recognition type is clamped before it becomes unsigned: -1 is written as 0, where the
    // bare cast would give 18446744073709551615.
    if (!writeFileFeatureForNewFile(stream, machineType, true, std::uint64_t(std::max(source.FILE_RECOGN_TYPE, 0)),
                                    source.FILE_RECOGN_LANGUAGE, 0, "")) {
        NOTE_LOG(ERROR) << "write feature into file failed";
        return 18;
    }
    const auto footer = static_cast<std::int32_t>(std::ftell(stream.get()));
    ItemList items = {{std::string(container::kFileFeatureKey), std::to_string(feature)}};
    if (!writeModuleItemToFile(stream, items, ItemOrder::FooterOrder)) {
        NOTE_LOG(ERROR) << "write index moudle into file failed";
        return 18;
    }
    if (!writeTailStrToFile(stream, footer)) {
        NOTE_LOG(ERROR) << "writeTailStrToFile error";
        return 18;
    }
    // The note has to be complete on disk here, because the caller loads it again by its path.
    if (!iwfclose(stream, kFlushSyncClose)) {
        NOTE_LOG(ERROR) << "flushfsyncfclose error";
        return 33;
    }
    return 0;
}

// The note being copied from and the one being written.
struct CrossCopy {
    IwDataFile source;
    IwFileIndexModule sourceIndex;
    std::string sourcePath;
    // The destination's footer as it grows in memory. Style, annotation and page keys are added
    // while their blocks are appended, and it goes to the file once, after the last page.
    IwFileIndexModule destinationIndex;
    // The file being written, which for a new note is the ".update" sibling and not the final
    // path.
    std::string destinationPath;
    // Held by reference, so the transaction has to outlive this struct.
    AppendTransaction& append;
    int destPage;
    bool renewIds;
};

// The stream's position. It is the offset of the next block as long as the stream stands at the
// end of the file.
std::int32_t offsetOf(IwStream& stream) { return static_cast<std::int32_t>(std::ftell(stream.get())); }

// The style block the page's background names in the destination, written when it has none.
std::int32_t styleBlockFor(CrossCopy& copy, const IwPageFeature& page, const IwLayerFeature& background,
                           std::int32_t& site) {
    const std::string key = std::string(container::kStyleKeyPrefix) + styleKeyName(page);
    // A listed style is reused and nothing is written. New keys go into the same footer, so two
    // copied pages with one style share a single block.
    if (copy.destinationIndex.hasStyle(styleKeyName(page))) {
        site = copy.destinationIndex.fetchIndexSite(key);
        return 0;
    }
    site = 0;
    // A background without bitmap data is no error: site stays 0 and no style key is added.
    if (!background.hasBitmapData()) return 0;
    site = offsetOf(copy.append.stream());
    if (!writeDataToFile(copy.append.stream(), background.m_p_comopressData.data(), background.m_lenCompressData)) {
        NOTE_LOG(ERROR) << "iwfwrite error";
        return 18;
    }
    if (copy.destinationIndex.addIndexModule(key, site) == 0) return 0;
    NOTE_LOG(ERROR) << "addIndexModule error";
    return 3;
}

// The page's strokes, numbered for the destination page as a new page's strokes are, appended
// as a plain stroke block; its offset, 0 for none, in offset. 0, 17 or 18.
std::int32_t carryStrokes(CrossCopy& copy, std::int32_t& offset) {
    // offset comes in as a position in the source and leaves as one in the destination; 0 means no
    // stroke block in both.
    if (offset == 0) return 0;
    TrailList strokes;
    std::int32_t count = 0;
    if (loadCurrentTotalPath(copy.sourcePath, offset, strokes, count) != 0) {
        NOTE_LOG(ERROR) << "load page trails error";
        return 17;
    }
    // Cleared before the check for an empty list, since the source's offset would point at
    // unrelated bytes in the destination.
    offset = 0;
    if (strokes.empty()) return 0;
    renumberAsNewPage(strokes);
    const std::vector<unsigned char> payload = encodeTotalPathBlock(strokes);
    offset = offsetOf(copy.append.stream());
    if (writeDataToFile(copy.append.stream(), payload.data(), payload.size())) return 0;
    NOTE_LOG(ERROR) << "iwfwrite error";
    return 18;
}

// LAYERBITMAP is left alone here; copyPage sets the background's own after styleBlockFor has found
// or written the style block.
void dropSourceOffsets(IwLayerFeature& layer) {
    // They name blocks of the source that are not carried; nothing reads them.
    layer.LAYERPATH = layer.LAYERVECTORGRAPH = layer.LAYERRECOGN = 0;
}

// Copies one source page to the end of the destination and enters it in the footer in memory.
// Everything read from the source's layers and annotations comes first, then the layers, style,
// background, recognition, external, id table and stroke blocks, then the page record, and last
// the annotations and the page key. A nonzero code stops the whole run.
std::int32_t copyPage(CrossCopy& copy, IwPageFeature& page, int number) {
    NOTE_LOG(INFO) << "PAGE:" << number;
    // The caller passes the same object for each page, so the previous page's values are cleared
    // first.
    page.reset();
    IwFileLoad& load = copy.source.fileLoad();
    if (load.fetchIndexPagefea(copy.sourceIndex, page, number) != 0) {
        NOTE_LOG(ERROR) << "fetch srcfile IndexFilefeaPagefea error";
        return 17;
    }
    IwLayerFeature layers[5];
    if (load.fetchLayersFeature(layers[0], layers[1], layers[2], layers[3], layers[4], page, copy.sourcePath) != 0) {
        NOTE_LOG(ERROR) << "fetchLayersFeature error";
        return 17;
    }
    PageAnnotations annotations;
    // Read before this page appends a block, so unreadable annotations fail early. They are held
    // until the page record has been written.
    if (const std::int32_t code = loadPageAnnotations(copy.sourcePath, copy.sourceIndex, number, false,
                                                      {.keyword = 51, .title = 47, .link = 56}, annotations))
        return code;
    for (IwLayerFeature& layer : layers) dropSourceOffsets(layer);
    // The layers are appended through opens of their own, after what this stream holds.
    if (!iwfclose(copy.append.stream(), CloseSteps{.flush = true})) {
        NOTE_LOG(ERROR) << "fflush error";
        return 18;
    }
    std::int32_t offsets[4] = {};
    if (load.copyNoteLayer(copy.destinationPath, page, layers[0], layers[1], layers[2], layers[3], offsets[0],
                           offsets[1], offsets[2], offsets[3]) != 0) {
        NOTE_LOG(ERROR) << "modiLayersFeature error";
        return 17;
    }
    IwStream& stream = copy.append.stream();
    // copyNoteLayer made the file longer by way of its path, so this stream's position is out of
    // date. Without the seek the next blocks would land on the layers and offsetOf would give
    // wrong offsets.
    if (!seekOrLog(stream.get(), 0, SEEK_END, "fseek error.-----errno:", ErrmsgLabel::Plain)) return 38;
    std::int32_t style = 0;
    if (const std::int32_t code = styleBlockFor(copy, page, layers[4], style)) return code;
    IwLayerFeature& background = layers[4];
    // The background's bitmap is the shared style block, or 0 when there is none.
    background.LAYERBITMAP = style;
    const std::int32_t backgroundAt = offsetOf(stream);
    ItemList items;
    background.layerFeatureToItems(items);
    if (!writeModuleItemToFile(stream, items, ItemOrder::AsGiven)) {
        NOTE_LOG(ERROR) << "writeModuleItemToFile error";
        return 18;
    }
    if (writeRecogn(copy.source, stream, page) != 0) {
        NOTE_LOG(ERROR) << "writeRecogn error";
        return 18;
    }
    if (writeExternal(copy.source, stream, page) != 0) {
        NOTE_LOG(ERROR) << "writeExternal error";
        return 18;
    }
    if (writeIdTable(copy.source, stream, page) != 0) {
        NOTE_LOG(ERROR) << "writeIdTable error";
        return 18;
    }
    if (const std::int32_t code = carryStrokes(copy, page.m_totalpath)) return code;
    // The page record follows the background and stroke blocks because it stores their new offsets
    // in m_bglayer and m_totalpath.
    const std::int32_t pageAt = offsetOf(stream);
    page.m_bglayer = backgroundAt;
    // Has to precede pageFeatureToItems, or the record would keep the source page's id.
    if (copy.renewIds) page.setPageId(generatePageId(true));
    pageFeatureToItems(page, items);
    if (!writeModuleItemToFile(stream, items, ItemOrder::AsGiven)) {
        NOTE_LOG(ERROR) << "writeModuleItemToFile error";
        return 18;
    }
    if (const std::int32_t code = appendPageAnnotations(stream, annotations, copy.destPage, copy.destinationIndex))
        return code;
    const std::string pageKey = std::string(container::kPageKeyPrefix) + std::to_string(copy.destPage);
    if (copy.destinationIndex.addIndexModule(pageKey, pageAt) != 0) {
        NOTE_LOG(ERROR) << "addIndexModule failed";
        return 3;
    }
    return 0;
}

// Takes the pages from the highest number down and enters each one at the same destPage: {5, 2, 9}
// is copied as 9, 5, 2. A number listed twice is copied twice.
std::int32_t copyPages(CrossCopy& copy, std::vector<int> pages) {
    std::sort(pages.begin(), pages.end());
    IwPageFeature page;
    while (!pages.empty()) {
        const int number = pages.back();
        pages.pop_back();
        if (const std::int32_t code = copyPage(copy, page, number)) return code;
    }
    // Footer and tail are written once for the whole run. A failure on a later page returns before
    // this, so the pages copied earlier are not committed either.
    return commitFooterAndTail(copy.append, copy.destinationIndex, " write page moudle into file failed");
}

}  // namespace

std::int32_t IwFileAdd::operateNotePagesCrossFileImpl(std::string srcPath, std::vector<int> pages,
                                                      std::string dstPath, int destPage, bool renewIds) {
    if (!isReady()) {
        NOTE_LOG(ERROR) << "file not init";
        return 12;
    }
    if (pages.empty()) {
        NOTE_LOG(ERROR) << "iPages empty";
        return 24;
    }
    IwDataFile source;
    IwFileIndexModule sourceIndex;
    IwFileFeature sourceFeature;
    if (!source.init_datafile(srcPath)) {
        NOTE_LOG(ERROR) << "file init error";
        return 30;
    }
    if (source.fileLoad().fetchIndexFilefea(sourceIndex, sourceFeature) != 0) {
        NOTE_LOG(ERROR) << "srcFilePath fetchIndexFilefea error";
        return 17;
    }
    // Decides between the two ways of working: an existing note is extended in place, a missing
    // one is built beside its final path.
    const bool exists = wfileAccess(dstPath.c_str(), 0) == 0;
    IwDataFile destination;
    IwFileIndexModule destinationIndex;
    IwFileFeature destinationFeature;
    if (exists) {
        if (!destination.init_datafile(dstPath)) {
            NOTE_LOG(ERROR) << "file init error";
            return 30;
        }
        if (destination.fileLoad().fetchIndexFilefea(destinationIndex, destinationFeature) != 0) {
            NOTE_LOG(ERROR) << "dstFilePath fetchIndexFilefea error";
            return 17;
        }
    }
    const int count = destinationIndex.countPages();
    // One past the last page is allowed: with 3 pages destPage may be 1 to 4. The check precedes
    // createNote, so a bad number creates no file.
    if (destPage < 1 || destPage > count + 1) {
        NOTE_LOG(ERROR) << "destPage:" << destPage << " outside 1 to " << count + 1;
        return 24;
    }
    // A new destination is made and filled as a sibling and moved into place complete, so a
    // killed copy leaves either no note or the whole one.
    const std::string target = exists ? dstPath : dstPath + ".update";
    if (!exists) {
        if (const std::int32_t code = createNote(target, sourceFeature)) {
            wfileRemove(target.c_str());
            return code;
        }
        if (!destination.init_datafile(target) ||
            destination.fileLoad().fetchIndexFilefea(destinationIndex, destinationFeature) != 0) {
            NOTE_LOG(ERROR) << "dstFilePath fetchIndexFilefea error";
            wfileRemove(target.c_str());
            return 17;
        }
    }
    std::int32_t code = 0;
    {
        // The inner block ends the transaction before the rename or removal below, which must not
        // happen while it still holds the file.
        AppendTransaction append(target);
        code = openAppend(append, "fetchModuleIndexSite error");
        if (code == 0) {
            // source and both indexes are moved from here and must not be used afterwards.
            CrossCopy copy{std::move(source), std::move(sourceIndex), srcPath, std::move(destinationIndex), target,
                           append, destPage, renewIds};
            code = copyPages(copy, std::move(pages));
        }
    }
    // An existing note was edited under its own name, so there is nothing to rename, and it must
    // not be removed on failure.
    if (exists) return code;
    if (code == 0 && !rename_sync_file(target.c_str(), dstPath.c_str())) {
        NOTE_LOG_SYSTEM_ERROR("new note rename error.errno:", ErrmsgLabel::Comma);
        // Renamed but not synced: a failed call leaves no note behind.
        wfileRemove(dstPath.c_str());
        code = 37;
    }
    // Reached for a new note whose copy or rename failed; the sibling is dropped in both cases.
    if (code != 0) wfileRemove(target.c_str());
    return code;
}

}  // namespace notecore
