// Deleting and moving pages: only footer keys change, except for the last page of a one-page
// note, which stays and is emptied.

#include "IwProcess/IwFileProcess/IwFileData/iw_file_feature.h"
#include "IwProcess/IwFileProcess/IwFileData/iw_file_index_module.h"
#include "IwProcess/IwFileProcess/IwFileData/iw_page_feature_module.h"
#include "IwProcess/IwFileProcess/IwFileOperation/footer_page_keys.h"
#include "IwProcess/IwFileProcess/IwFileOperation/in_place_edit.h"
#include "IwProcess/IwFileProcess/IwFileOperation/iw_file_change.h"
#include "IwProcess/IwFileProcess/iw_data_file.h"
#include "IwProcess/IwFileProcess/iwdatafile/page_block_writers.h"
#include "IwProcess/iwgenericsfunction/page_sizes.h"
#include "IwProcess/iwprocessglobal/block_writers.h"
#include "IwProcess/iwprocessglobal/container_format.h"
#include "IwProcess/iwprocessglobal/file_identifiers.h"
#include "log/note_clock.h"
#include "log/note_log.h"

#include <algorithm>
#include <vector>

namespace notecore {
namespace {

constexpr std::string_view kOnePageWriteFailed = "deletePage writeModuleItemToFile error";

// The footer and FILE_FEATURE every deletion starts from. 0, 12, 30 or 13.
std::int32_t readForDeletion(const IwFilePart& part, IwDataFile& dataFile, IwFileIndexModule& index,
                             IwFileFeature& feature) {
    if (!part.isReady()) {
        NOTE_LOG(ERROR) << "deletePage not init";
        return 12;
    }
    if (!dataFile.init_datafile(part.path())) {
        NOTE_LOG(ERROR) << "init_fileload error";
        return 30;
    }
    if (dataFile.fileLoad().fetchIndexFilefea(index, feature) != 0) {
        NOTE_LOG(ERROR) << "fetchIndexFilefea error";
        return 13;
    }
    return 0;
}

bool anyBelowFirstPage(const std::vector<int>& pages) {
    if (std::none_of(pages.begin(), pages.end(), [](int page) { return page < 1; })) return false;
    NOTE_LOG(ERROR) << "deletePage error, pagenum smaller than 1";
    return true;
}

// The style key of a page: PAGESTYLE, followed by PAGESTYLEMD5 unless that is empty or "0".
std::string styleKeyOf(const IwPageFeature& page) {
    const bool md5Counts = !page.m_pagestylemd5.empty() && page.m_pagestylemd5 != "0";
    return md5Counts ? page.m_pagestyle + page.m_pagestylemd5 : page.m_pagestyle;
}

std::int32_t writeLayerRecord(InPlaceEdit& edit, const IwLayerFeature& layer, std::int32_t& at) {
    at = edit.offset();
    ItemList items;
    layer.layerFeatureToItems(items);
    if (writeModuleItemToFile(edit.stream(), items, ItemOrder::AsGiven)) return 0;
    NOTE_LOG(ERROR) << kOnePageWriteFailed;
    return 18;
}

void dropLayerBlocks(IwLayerFeature& layer, std::int32_t bitmap) {
    layer.LAYERBITMAP = bitmap;
    layer.LAYERPATH = 0;
    layer.LAYERVECTORGRAPH = 0;
    layer.LAYERRECOGN = 0;
}

// The last page of a one-page note stays, emptied: a new id, no strokes, recognition data,
// titles, keywords or links, an all-empty main layer and its style as background.
std::int32_t emptyOnlyPage(InPlaceEdit& edit, IwDataFile& dataFile, IwFileIndexModule& index,
                           IwFileFeature& feature) {
    IwFileLoad& load = dataFile.fileLoad();
    IwPageFeature page;
    if (load.fetchPageFeatureWithIndex(page, index, 1, PageFeatureMask::allButStrokes()) != 0) {
        NOTE_LOG(ERROR) << "deletePage fetchPageFeature error";
        return 26;
    }
    IwLayerFeature mainLayer;
    IwLayerFeature background;
    if (load.fetchLayerFeature(mainLayer, page, "MAINLAYER") != 0 ||
        load.fetchLayerFeature(background, page, "BGLAYER") != 0) {
        NOTE_LOG(ERROR) << "deletePage fetchLayerFeature error";
        return 27;
    }
    const std::string styleKey = styleKeyOf(page);
    const std::int32_t styleBlock = index.valueOfJoinedKey(std::string(container::kStyleKeyPrefix), styleKey);
    if (styleBlock == 0) {
        NOTE_LOG(ERROR) << "style data lost. ";
        return 5;
    }
    if (page.m_mainlayer == 0) {  // a page without a main layer gets one
        mainLayer.LAYERTYPE = feature.FILE_TYPE;
        mainLayer.LAYERPROTOCOL = "MORVO_RLE";
        mainLayer.LAYERNAME = "MAINLAYER";
    }
    feature.FINALOPERATION_PAGE = 1;
    feature.STYLEUSAGETYPE = styleKey.starts_with("user_") ? 1 : 0;
    if (const std::int32_t code = edit.writeFileFeature(feature)) return code;

    const PageSize size = makePageSize(page.m_orientation, feature.normaliseMachineType());
    const std::vector<unsigned char> empty(std::size_t(size.width) * std::size_t(size.height), 0xFF);
    if (mainLayer.setCompressedData(empty.data(), empty.size()) != 0) {
        NOTE_LOG(ERROR) << "deletePage write mainlayer data into file failed";
        return 18;
    }
    const std::int32_t bitmap = edit.offset();
    if (!writeDataToFile(edit.stream(), mainLayer.m_p_comopressData.data(), mainLayer.m_lenCompressData)) {
        NOTE_LOG(ERROR) << "deletePage write mainlayer data into file failed";
        return 18;
    }
    dropLayerBlocks(mainLayer, bitmap);
    dropLayerBlocks(background, styleBlock);
    std::int32_t mainAt = 0;
    std::int32_t backgroundAt = 0;
    if (const std::int32_t code = writeLayerRecord(edit, mainLayer, mainAt)) return code;
    if (const std::int32_t code = writeLayerRecord(edit, background, backgroundAt)) return code;
    if (writeExternal(dataFile, edit.stream(), page) != 0) {
        NOTE_LOG(ERROR) << "writeExternal error";
        return 18;
    }

    page.m_mainlayer = mainAt;
    page.m_layer1 = page.m_layer2 = page.m_layer3 = 0;
    page.m_bglayer = backgroundAt;
    page.m_totalpath = 0;
    page.setLayerSeq("MAINLAYER,BGLAYER");
    page.m_recognstatus = page.m_recogntext = page.m_recognfile = page.m_recognfilestatus = 0;
    page.setPageId(generatePageId(true));
    page.m_fivestar.clear();
    const std::int32_t pageAt = edit.offset();
    ItemList items;
    pageFeatureToItems(page, items);
    if (!writeModuleItemToFile(edit.stream(), items, ItemOrder::AsGiven)) {
        NOTE_LOG(ERROR) << kOnePageWriteFailed;
        return 18;
    }
    IwFileIndexModule footer = footerWithoutFirstPageAnnotations(index);
    if (footer.changeModuleSiteForPage(std::string(container::kPageKeyPrefix), 1, pageAt) != 0) {
        NOTE_LOG(ERROR) << "changeModuleSiteForPage error";
        return 18;
    }
    return edit.finish(footer, kOnePageWriteFailed);
}

std::int32_t updateDirty(IwFileIndexModule& index, DirtyPair dirty) {
    if (index.changeModuleSiteForIndexDirtyPages(dirty.flag, dirty.pages) == 0) return 0;
    NOTE_LOG(ERROR) << "changeModuleSiteForIndexDirtyPages error";
    return 40;
}

}  // namespace

std::int32_t IwFileChange::deletePage(DirtyPair dirty, int page) {
    if (anyBelowFirstPage({page})) return 5;
    IwDataFile dataFile;
    IwFileIndexModule index;
    IwFileFeature feature;
    if (const std::int32_t code = readForDeletion(*this, dataFile, index, feature)) return code;
    const int count = index.countPages();
    if (page > count || !index.hasPage(page)) {
        NOTE_LOG(ERROR) << "iPage:" << page << " > " << "pageNum:" << count;
        return 3;
    }
    InPlaceEdit edit(path());
    if (const std::int32_t code = edit.begin(index, "fetchModuleIndexSite error")) return code;
    if (const std::int32_t code = updateDirty(index, dirty)) return code;
    if (count == 1 && page == 1) {
        NOTE_LOG(INFO) << "ONLY ONE PAGE, Waiting.";
        return emptyOnlyPage(edit, dataFile, index, feature);
    }
    IwFileIndexModule footer = footerWithoutPage(index, page);
    if (feature.FINALOPERATION_PAGE == count) feature.FINALOPERATION_PAGE = count - 1;
    if (const std::int32_t code = edit.writeFileFeature(feature)) return code;
    return edit.finish(footer);
}

std::int32_t IwFileChange::deletePages(DirtyPair dirty, std::vector<int> pages) {
    if (anyBelowFirstPage(pages)) return 5;
    IwDataFile dataFile;
    IwFileIndexModule index;
    IwFileFeature feature;
    if (const std::int32_t code = readForDeletion(*this, dataFile, index, feature)) return code;
    for (const int page : pages) {
        if (page <= index.countPages() && !index.hasPage(page)) {
            NOTE_LOG(ERROR) << "page not in the footer:" << page;
            return 3;
        }
    }
    InPlaceEdit edit(path());
    if (const std::int32_t code = edit.begin(index, "fetchModuleIndexSite error")) return code;
    dirty.pages += static_cast<std::int32_t>(pages.size()) - 1;
    if (const std::int32_t code = updateDirty(index, dirty)) return code;

    std::sort(pages.begin(), pages.end());
    std::int32_t finalPage = feature.FINALOPERATION_PAGE;
    while (!pages.empty()) {
        const int page = pages.back();
        pages.pop_back();
        const int count = index.countPages();
        if (page > count) {
            NOTE_LOG(INFO) << "deletepage:" << page << " totalpagesize：" << count << " continue";
            continue;
        }
        if (count == 1 && page == 1) {
            NOTE_LOG(INFO) << "ONLY ONE PAGE, Waiting";
            return emptyOnlyPage(edit, dataFile, index, feature);
        }
        index = footerWithoutPage(index, page);
        if (finalPage >= count) --finalPage;
    }
    feature.FINALOPERATION_PAGE = finalPage;
    if (const std::int32_t code = edit.writeFileFeature(feature)) return code;
    return edit.finish(index);
}

std::int32_t IwFileChange::movePage(int src, int dest) {
    if (src < 1 || dest < 1) {
        NOTE_LOG(ERROR) << "movepage error, pagenum smaller than 1";
        return 5;
    }
    if (!isReady()) {
        NOTE_LOG(ERROR) << "movePage not init";
        return 12;
    }
    IwFileLoad load;
    if (!load.init_fileload(path())) {
        NOTE_LOG(ERROR) << "init_fileload error";
        return 30;
    }
    IwFileIndexModule index;
    IwFileFeature feature;
    if (load.fetchIndexFilefea(index, feature) != 0) {
        NOTE_LOG(ERROR) << "fetchIndexPagefea error";
        return 14;
    }
    const int count = index.countPages();
    if (src > count || dest > count || src == dest || !index.hasPage(src) || !index.hasPage(dest)) {
        NOTE_LOG(ERROR) << "para error";
        return 3;
    }
    InPlaceEdit edit(path());
    if (const std::int32_t code = edit.begin(index, "move2FileTail error")) return code;
    const WallTime start = noteClock().now();
    IwFileIndexModule footer = footerWithPageMoved(index, src, dest);
    if (src < dest) NOTE_LOG(INFO) << log::costTime("后移 End.//////////", start);
    feature.FINALOPERATION_PAGE = src;
    if (const std::int32_t code = edit.writeFileFeature(feature)) return code;
    return edit.finish(footer);
}

}  // namespace notecore
