// Storing an edited layer or an edited stroke list of a page: new blocks, the page block naming
// them, the footer and the tail, appended.

#include "IwProcess/IwFileProcess/IwFileData/iw_file_feature.h"
#include "IwProcess/IwFileProcess/IwFileData/iw_file_index_module.h"
#include "IwProcess/IwFileProcess/IwFileData/iw_page_feature_module.h"
#include "IwProcess/IwFileProcess/IwFileOperation/in_place_edit.h"
#include "IwProcess/IwFileProcess/IwFileOperation/iw_file_change.h"
#include "IwProcess/IwFileProcess/IwFileOperation/iw_file_load.h"
#include "IwProcess/iwgenericsfunction/five_star_strokes.h"
#include "IwProcess/iwgenericsfunction/trail_list_cleanup.h"
#include "IwProcess/iwprocessglobal/block_writers.h"
#include "IwProcess/iwprocessglobal/container_format.h"
#include "IwProcess/iwprocessglobal/total_path.h"
#include "log/note_log.h"

namespace notecore {
namespace {

std::int32_t positionOf(AppendTransaction& append) { return static_cast<std::int32_t>(std::ftell(append.stream().get())); }

// The footer, FILE_FEATURE and the page record the two changes start from. 0, 12, 30 or 13.
std::int32_t readPageForChange(const IwFilePart& part, std::string_view notBoundText, int page,
                               IwFileIndexModule& index, IwFileFeature& feature, IwPageFeature& record) {
    if (!part.isReady()) {
        NOTE_LOG(ERROR) << notBoundText;
        return 12;
    }
    IwFileLoad load;
    if (!load.init_fileload(part.path())) {
        NOTE_LOG(ERROR) << "init_fileload error";
        return 30;
    }
    if (load.fetchIndexFilefeaPagefeaWithoutParseTrail(index, feature, record, page) != 0) {
        NOTE_LOG(ERROR) << "fetchIndexFilefeaPagefeaWithoutParseTrail error";
        return 13;
    }
    return 0;
}

std::int32_t writeItems(AppendTransaction& append, ItemList& items) {
    if (writeModuleItemToFile(append.stream(), items, ItemOrder::AsGiven)) return 0;
    NOTE_LOG(ERROR) << "writeModuleItemToFile error";
    return 18;
}

}  // namespace

std::int32_t IwFileChange::changeLayer(IwLayerFeature& layer, int page, const std::string& layerName) {
    IwFileIndexModule index;
    IwFileFeature feature;
    IwPageFeature record;
    if (const std::int32_t code = readPageForChange(*this, "not init", page, index, feature, record)) return code;
    if (layer.LAYERTYPE != feature.FILE_TYPE) {
        NOTE_LOG(ERROR) << " module type of feature and page." << 15;
        NOTE_LOG(ERROR) << "feature type is :" << feature.FILE_TYPE;
        NOTE_LOG(ERROR) << "page type is :" << layer.LAYERTYPE;
        return 15;
    }
    AppendTransaction append(path());
    if (const std::int32_t code = openAppend(append, "fetchModuleIndexSite error")) return code == 14 ? 17 : code;
    if (layer.hasBitmapData()) {
        const std::int32_t bitmap = positionOf(append);
        if (!writeDataToFile(append.stream(), layer.m_p_comopressData.data(), layer.m_lenCompressData)) {
            NOTE_LOG(ERROR) << "iwfwrite error";
            return 18;
        }
        layer.setSites(bitmap, 0, 0, 0);
    }
    const std::int32_t layerAt = positionOf(append);
    ItemList items;
    layer.layerFeatureToItems(items);
    if (const std::int32_t code = writeItems(append, items)) return code;
    const std::int32_t pageAt = positionOf(append);
    setLayerFieldByName(record, layerAt, layerName);
    pageFeatureToItems(record, items);
    if (const std::int32_t code = writeItems(append, items)) return code;
    if (index.changeModuleSiteForPage(std::string(container::kPageKeyPrefix), page, pageAt) != 0) {
        NOTE_LOG(ERROR) << "changeModuleSiteForPage error";
        return 18;
    }
    return commitFooterAndTail(append, index);
}

std::int32_t IwFileChange::saveNotePath(int page, TrailList& strokes, DirtyPair dirty, bool cleanUp) {
    IwFileIndexModule index;
    IwFileFeature feature;
    IwPageFeature record;
    if (const std::int32_t code = readPageForChange(*this, "para not init", page, index, feature, record)) return code;
    AppendTransaction append(path());
    if (const std::int32_t code = openAppend(append, "fetchModuleIndexSite error")) return code == 14 ? 17 : code;
    NOTE_LOG(INFO) << "orig trails size :" << strokes.size();
    deleteTrails(strokes, cleanUp);
    NOTE_LOG(INFO) << "save trails size :" << strokes.size();
    record.m_totalpath = 0;
    if (!strokes.empty()) {
        const std::vector<unsigned char> block = encodeTotalPathBlock(strokes);
        record.m_totalpath = positionOf(append);
        if (!writeDataToFile(append.stream(), block.data(), block.size())) {
            NOTE_LOG(ERROR) << "iwfwrite error";
            return 18;
        }
    }
    record.m_fivestar = fiveStarEntriesOf(strokes);
    const std::int32_t pageAt = positionOf(append);
    ItemList items;
    pageFeatureToItems(record, items);
    if (const std::int32_t code = writeItems(append, items)) return code;
    if (index.changeModuleSiteForPage(std::string(container::kPageKeyPrefix), page, pageAt) != 0) {
        NOTE_LOG(ERROR) << "change page site error";
        return 18;
    }
    if (index.changeModuleSiteForIndexDirtyPages(dirty.flag, dirty.pages) != 0) {
        NOTE_LOG(ERROR) << "change dirtypages error";
        return 18;
    }
    return commitFooterAndTail(append, index);
}

}  // namespace notecore
