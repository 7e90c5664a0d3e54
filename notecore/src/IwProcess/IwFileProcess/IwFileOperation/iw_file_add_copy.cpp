// The copy of a page within its note.

#include "IwProcess/IwFileProcess/IwFileOperation/in_place_edit.h"
#include "IwProcess/IwFileProcess/IwFileOperation/iw_file_add.h"
#include "IwProcess/IwFileProcess/IwFileOperation/page_annotation_copy.h"
#include "IwProcess/IwFileProcess/iw_data_file.h"
#include "IwProcess/IwFileProcess/iwdatafile/page_block_writers.h"
#include "IwProcess/iwprocessglobal/block_writers.h"
#include "IwProcess/iwprocessglobal/checked_steps.h"
#include "IwProcess/iwprocessglobal/container_format.h"
#include "IwProcess/iwprocessglobal/file_identifiers.h"
#include "log/note_log.h"

#include <array>

namespace notecore {
namespace {

// Holds the layers between reading and appending, so that the note has been read in full before
// its first new byte is written.
struct PageLayers {
    IwLayerFeature main, layer1, layer2, layer3;
};

// The page's layers, read through one open of the note (none when the page has no layer).
std::int32_t readLayers(IwFileLoad& load, const IwPageFeature& page, PageLayers& layers) {
    const std::array<std::pair<IwLayerFeature*, const char*>, 4> reads = {{
        {&layers.main, "MAINLAYER"},
        {&layers.layer1, "LAYER1"},
        {&layers.layer2, "LAYER2"},
        {&layers.layer3, "LAYER3"},
    }};
    // Matched to reads by index, so the two arrays must keep the same order.
    constexpr std::array<const char*, 4> failures = {"fetch mainlayer error", "fetch layer1 error",
                                                     "fetch layer2 error", "fetch layer3 error"};
    // Starts empty and is handed to each fetch in turn, so the layers share one open; it is closed
    // on the error path and at the end.
    IwStream note;
    for (std::size_t i = 0; i < reads.size(); ++i) {
        if (load.fetchLayerFeature(note, *reads[i].first, page, reads[i].second) == 0) continue;
        closeOrLog(note);
        NOTE_LOG(ERROR) << failures[i];
        return 27;
    }
    // A failed close counts as a failed read, although the layers are already in memory.
    return closeOrLog(note) ? 0 : 27;
}

// Everything from the first appended byte on, through the append's stream, which stands at the
// file's end from its open on: layers, page data blocks, the page block, the annotations, the
// footer and the tail.
std::int32_t appendCopy(AppendTransaction& append, IwDataFile& dataFile, IwFileIndexModule& index,
                        IwPageFeature& page, PageLayers& layers, PageAnnotations& annotations, int destPage) {
    // Layers and page data blocks go first and the page's items are made after them, so whatever
    // these writers change in page reaches the page block.
    IwStream& stream = append.stream();
    std::int32_t offsets[4] = {};
    if (dataFile.fileLoad().copyNoteLayer(stream, page, layers.main, layers.layer1, layers.layer2, layers.layer3,
                                          offsets[0], offsets[1], offsets[2], offsets[3]) != 0)
        return 5;
    if (writeRecogn(dataFile, stream, page) != 0) {
        NOTE_LOG(ERROR) << "writeRecogn error";
        return 18;
    }
    if (writeExternal(dataFile, stream, page) != 0) {
        NOTE_LOG(ERROR) << "writeExternal error";
        return 18;
    }
    if (writeIdTable(dataFile, stream, page) != 0) {
        NOTE_LOG(ERROR) << "writeIdTable error";
        return 18;
    }
    // Noted before the block is written, as the PAGE item must name the block's first byte. Taken
    // any earlier, it would point at a layer or data block.
    const auto pageAt = static_cast<std::int32_t>(std::ftell(stream.get()));
    // Changes only the page in memory, so the source's block in the file keeps its id. It must
    // come before pageFeatureToItems, or the copy would be written with the source's id.
    page.setPageId(generatePageId(true));
    ItemList items;
    pageFeatureToItems(page, items);
    if (!writeModuleItemToFile(stream, items, ItemOrder::AsGiven)) {
        NOTE_LOG(ERROR) << "writeModuleItemToFile error";
        return 18;
    }
    // The annotations get the same index that is written as the footer below, so their items must
    // be in it before the commit. Their error code goes to the caller unchanged.
    if (const std::int32_t code = appendPageAnnotations(stream, annotations, destPage, index)) return code;
    if (index.addIndexModule(std::string(container::kPageKeyPrefix) + std::to_string(destPage), pageAt) != 0) {
        NOTE_LOG(ERROR) << "addIndexModule failed";
        return 3;
    }
    // The last step: until it succeeds, a return from this function leaves the append uncommitted,
    // and the blocks written so far are cut off again.
    return commitFooterAndTail(append, index, " write page moudle into file failed");
}

}  // namespace

std::int32_t IwFileAdd::copyNotePageImpl(std::string path, int srcPage, int destPage) {
    // Tests only that this part has been bound; the note that is copied is the one at path.
    if (!isReady()) {
        NOTE_LOG(ERROR) << "file not init";
        return 12;
    }
    IwDataFile dataFile;
    if (!dataFile.init_datafile(path)) {
        NOTE_LOG(ERROR) << "init_datafile error";
        return 30;
    }
    IwFileLoad& load = dataFile.fileLoad();
    IwFileIndexModule index;
    IwFileFeature feature;
    IwPageFeature page;
    // The strokes stay shared with the source, so they are not decoded.
    if (load.fetchIndexFilefeaPagefeaWithoutParseTrail(index, feature, page, srcPage) != 0) {
        // The page count comes from the footer, so this load has to precede the range test. A
        // srcPage for which the load itself fails therefore gives 13 and not 24.
        NOTE_LOG(ERROR) << "fetchIndexFilefeaPagefea error";
        return 13;
    }
    const int count = index.countPages();
    // In a note of 5 pages srcPage may be 1 to 5 and destPage 1 to 6, where 6 puts the copy behind
    // the last page. A note without pages has no valid srcPage.
    if (srcPage < 1 || srcPage > count || destPage < 1 || destPage > count + 1) {
        NOTE_LOG(ERROR) << "page number out of range, srcPage:" << srcPage << " destPage:" << destPage
                        << " pageNum:" << count;
        return 24;
    }
    // Annotations and layers are loaded before the append is opened, so a failure in either
    // returns with the file not yet opened for writing.
    PageAnnotations annotations;
    if (const std::int32_t code = loadPageAnnotations(path, index, srcPage, true, {}, annotations)) return code;
    PageLayers layers;
    if (const std::int32_t code = readLayers(load, page, layers)) return code;

    // Owns the write stream for the rest of the call; if appendCopy fails, the file is cut back to
    // its old end. The append is opened without InPlaceEdit, so no new FILE_FEATURE block is
    // written here.
    AppendTransaction append(path);
    if (const std::int32_t code = openAppend(append, "fetchModuleIndexSite error")) return code;
    return appendCopy(append, dataFile, index, page, layers, annotations, destPage);
}

}  // namespace notecore
