// The page stages of the step scheme: the page record and its strokes, the bitmap layers, the
// background layer, the stroke block and the page block.

#include "IwProcess/IwFileProcess/iwdatafile/rewrite_stages.h"

#include "IwProcess/IwFileProcess/iwdatafile/page_block_writers.h"
#include "IwProcess/IwFileProcess/iwdatafile/white_style_block.h"
#include "IwProcess/iwprocessglobal/feature_writers.h"
#include "IwProcess/iwgenericsfunction/five_star_strokes.h"
#include "IwProcess/iwgenericsfunction/string_match.h"
#include "IwProcess/iwgenericsfunction/number_text.h"
#include "IwProcess/iwprocessglobal/block_writers.h"
#include "IwProcess/iwprocessglobal/container_format.h"
#include "IwProcess/iwprocessglobal/file_versions.h"
#include "IwProcess/iwprocessglobal/rle_format.h"
#include "IwProcess/iwprocessglobal/total_path.h"
#include "IwProcess/iwprocessglobal/trail_record.h"
#include "log/note_log.h"

#include <algorithm>
#include <new>
#include <string>
#include <vector>

namespace notecore {
namespace {

// The bitmap block (when the layer has bitmap bytes) and a fresh layer block naming it, so no
// layer takes another's bitmap and no offset names a byte of the old file.
std::int32_t writeLayer(RewriteRun& run, IwLayerFeature& layer, std::string_view logName, std::int32_t& newOffset) {
    std::int32_t bitmapOffset = 0;
    if (layer.hasBitmapData()) {
        bitmapOffset = run.offset();
        if (!run.writeLengthAndBytes(layer.m_p_comopressData.data(), static_cast<std::int32_t>(layer.m_lenCompressData)))
            return run.fail("iwfwrite error", 18);
    }
    layer.LAYERBITMAP = bitmapOffset;
    newOffset = run.offset();
    ItemList items;
    layer.layerFeatureToItems(items);
    if (writeModuleItemToFile(run.target, items, ItemOrder::AsGiven)) return 0;
    NOTE_LOG(ERROR) << logName << " writeModuleItemToFile error";
    return 18;
}

bool crossesToCurrentCodeTable(const RewriteRun& run) {
    return compareFileVersions(run.sourceVersion, rle::kFirstCodeTableVersion) < 0 &&
           compareFileVersions(run.step.targetVersion, rle::kFirstCodeTableVersion) >= 0;
}

// Reads the layer of that key into a fresh record: 0, or 27 with the sibling closed. A page
// without the layer leaves the record untouched and found false.
std::int32_t readLayer(RewriteRun& run, const PageRewrite& page, std::string_view key, std::string_view logName,
                       IwLayerFeature& layer, bool& found) {
    const std::int32_t site = layerOffsetByName(page.record, key).value_or(0);
    found = site != 0;
    if (site == 0) return 0;
    if (site > 0 && run.dataFile.fileLoad().fetchLayerFeature(layer, page.record, std::string(key)) == 0) return 0;
    return run.fail(std::string(logName) + " fetchLayerFeature error", 27);
}

// The offset the new footer gives the page's style, 0 when it has none.
std::int32_t styleOffsetOf(const RewriteRun& run, const IwPageFeature& record) {
    const std::string plainKey = std::string(container::kStyleKeyPrefix) + record.m_pagestyle;
    const bool userStyle = startsWith(record.m_pagestyle, "user_");
    const std::string md5Key = plainKey + record.m_pagestylemd5;
    auto offsetOf = [](const auto& found, const auto& end) { return found == end ? 0 : atoiLike(found->second); };
    switch (run.step.backgroundStyleKey) {
    case BackgroundStyleKey::UserStyleWithOrWithoutMd5: {
        const auto found = std::find_if(run.newIndex.begin(), run.newIndex.end(), [&](const auto& item) {
            return item.first == plainKey || (userStyle && item.first == md5Key);
        });
        return offsetOf(found, run.newIndex.end());
    }
    case BackgroundStyleKey::UserStyleWithMd5:
    case BackgroundStyleKey::PageStyle: {
        const bool withMd5 = userStyle && run.step.backgroundStyleKey == BackgroundStyleKey::UserStyleWithMd5;
        const std::string& styleKey = withMd5 ? md5Key : plainKey;
        const auto found = std::find_if(run.newIndex.rbegin(), run.newIndex.rend(),
                                        [&styleKey](const auto& item) { return item.first == styleKey; });
        return offsetOf(found, run.newIndex.rend());
    }
    }
    return 0;
}

// A BGLAYER block on the white style, for a page whose own BGLAYER cannot be read.
std::int32_t writeWhiteBackground(RewriteRun& run, PageRewrite& page) {
    page.bgLayerOffset = run.offset();
    if (!writeLayerFeature(run.target, run.whiteStyleOffset, "BGLAYER", true)) {
        NOTE_LOG(ERROR) << "write moudle into file failed";
        return 18;
    }
    page.record.m_pagestyle = kWhiteStyleName;
    page.record.m_pagestylemd5 = "0";
    return 0;
}

}  // namespace

// The page record, and the page's strokes in the context through the stroke source of the
// note's version: a page must never lose its handwriting on the way.
std::int32_t readPageAndStrokes(RewriteRun& run, PageRewrite& page) {
    if (run.step.readPage(run.dataFile.fileLoad(), page.record, page.pageNumber) != 0)
        return run.fail("fetchPageFeature failed", 13);
    run.common.trails.clear();
    const StrokeSource& source = run.step.strokeSource(run.sourceVersion);
    std::int32_t count = 0;
    std::int32_t result = loadPageStrokes(source, run.common, run.path, page.record.m_totalpath, run.common.trails, count);
    if (result == 0) result = page.record.m_trailsReadStatus;
    if (result == 0) return 0;
    NOTE_LOG(ERROR) << "load page trails error" << result;
    return run.closeAfterFailure(result == 52 ? 52 : 13);
}

std::int32_t copyBitmapLayers(RewriteRun& run, PageRewrite& page) {
    for (std::size_t index = 0; index < std::min(run.step.copiedLayers, kBitmapLayers.size()); ++index) {
        const PageLayerName& name = kBitmapLayers[index];
        IwLayerFeature layer;
        bool found = false;
        if (const std::int32_t result = readLayer(run, page, name.key, name.logName, layer, found); result != 0)
            return result;
        if (!found) continue;
        // Bitmaps of a file before the current code table are stored in the old codes: the
        // step that crosses to the current table recodes them, so they show the same pixels.
        if (crossesToCurrentCodeTable(run) && layer.hasBitmapData())
            rle::recodeOldStream(layer.m_p_comopressData.data(), layer.m_lenCompressData);
        if (run.step.adjustLayer) {
            if (const std::int32_t result = run.step.adjustLayer(run, page, name.key, layer); result != 0) return result;
        }
        if (const std::int32_t result = writeLayer(run, layer, name.logName, page.layerOffsets[index]); result != 0)
            return result;
    }
    return 0;
}

namespace {

// A fresh BGLAYER block on the page's copied style, else on the white style.
std::int32_t writeBackgroundOnStyle(RewriteRun& run, PageRewrite& page) {
    if (const std::int32_t styleOffset = styleOffsetOf(run, page.record); styleOffset != 0) {
        page.bgLayerOffset = run.offset();
        if (writeLayerFeature(run.target, styleOffset, "BGLAYER", true)) return 0;
        NOTE_LOG(ERROR) << "bglayer writeModuleItemToFile error";
        return 18;
    }
    if (run.whiteStyleOffset == 0) {
        if (const std::int32_t result = placeWhiteStyle(run); result != 0) return result;
    }
    return writeWhiteBackground(run, page);
}

}  // namespace

// BGLAYER names its style's block; without a stored style its own bitmap is copied.
std::int32_t writeBackgroundLayer(RewriteRun& run, PageRewrite& page) {
    IwLayerFeature layer;
    const std::int32_t site = page.record.m_bglayer;
    if (site == 0) return 0;
    if (run.step.backgroundFromStyle) {
        if (site > 0) return writeBackgroundOnStyle(run, page);
        if (!run.step.backgroundFallsBackToWhite) return run.fail("bglayer fetchLayerFeature error", 27);
        NOTE_LOG(ERROR) << "bglayer fetchLayerFeature error. reset as white_style";
        if (run.whiteStyleOffset == 0) {
            if (const std::int32_t result = placeWhiteStyle(run); result != 0) return result;
        }
        return writeWhiteBackground(run, page);
    }
    if (site < 0 || run.dataFile.fileLoad().fetchLayerFeature(layer, page.record, "BGLAYER") != 0) {
        if (!run.step.backgroundFallsBackToWhite) return run.fail("bglayer fetchLayerFeature error", 27);
        NOTE_LOG(ERROR) << "bglayer fetchLayerFeature error";
        return writeWhiteBackground(run, page);
    }
    if (const std::int32_t styleOffset = styleOffsetOf(run, page.record); styleOffset != 0) {
        layer.LAYERBITMAP = styleOffset;
        page.bgLayerOffset = run.offset();
        ItemList items;
        layer.layerFeatureToItems(items);
        if (writeModuleItemToFile(run.target, items, ItemOrder::AsGiven)) return 0;
        NOTE_LOG(ERROR) << "bglayer writeModuleItemToFile error";
        return 18;
    }
    return writeLayer(run, layer, "bglayer", page.bgLayerOffset);
}

std::int32_t writeStrokes(RewriteRun& run, PageRewrite& page) {
    TrailList& trails = run.common.trails;
    if (trails.empty()) {
        if (run.step.warnsPageWithoutStrokes) NOTE_LOG(WARNING) << "page has no path data";
        else NOTE_LOG(INFO) << "page has no path data";
        return 0;
    }
    // Each stroke keeps its number: other strokes name it in their references.
    for (const TrailContainer& trail : trails) {
        if (run.step.fiveStars == FiveStarRule::FromStrokes && isFiveStarSource(trail)) {
            FiveStarEntry entry;
            if (copyTrailHeadPoints(entry, trail, 1)) page.fiveStars.push_back(entry);
            else NOTE_LOG(ERROR) << "WRONG Trail Points Info";
        }
    }
    // The count and the records, encoded at once and written in one go: a write per record would
    // cost a position query each.
    std::vector<unsigned char> payload;
    try {
        payload = encodeTotalPathBlock(trails);
    } catch (const std::bad_alloc&) {
        return run.fail("malloc failed", 11);
    }
    if (payload.size() >= static_cast<std::uint64_t>(container::kFileSizeLimit)) return run.fail("iwfwrite error", 18);
    page.strokeOffset = run.offset();
    const auto totalWord = container::encodeInt32(static_cast<std::int32_t>(payload.size()));
    if (!iwfwrite(totalWord.data(), totalWord.size(), 1, run.target, WritePosition::AfterStart) ||
        !iwfwrite(payload.data(), container::kLengthWordSize, 1, run.target, WritePosition::AfterStart))
        return run.fail("iwfwrite error", 18);
    if (!iwfwrite(payload.data() + container::kLengthWordSize, payload.size() - container::kLengthWordSize, 1,
                  run.target, WritePosition::AfterStart))
        return run.fail("iwfwrite error", 18, FailurePlace::StrokeRecord);
    return 0;
}

std::int32_t writePageBlock(RewriteRun& run, PageRewrite& page) {
    IwPageFeature& record = page.record;
    run.newIndex.emplace_back(std::string(container::kPageKeyPrefix) + std::to_string(page.pageNumber),
                              std::to_string(run.offset()));
    record.m_mainlayer = page.layerOffsets[0];
    record.m_layer1 = page.layerOffsets[1];
    record.m_layer2 = page.layerOffsets[2];
    record.m_layer3 = page.layerOffsets[3];
    record.m_bglayer = page.bgLayerOffset;
    record.m_totalpath = page.strokeOffset;
    if (run.step.fiveStars == FiveStarRule::FromStrokes) record.m_fivestar = std::move(page.fiveStars);
    ItemList items;
    pageFeatureToItems(record, items);
    if (writeModuleItemToFile(run.target, items, ItemOrder::AsGiven)) return 0;
    NOTE_LOG(ERROR) << "page feature writeModuleItemToFile error";
    return 18;
}

// The page's recognition, external-link and id-table blocks, copied after its layers and
// strokes so that the page block names the copies.
std::int32_t copyPageDataBlocks(RewriteRun& run, PageRewrite& page) {
    for (const auto writer : {writeRecogn, writeExternal, writeIdTable}) {
        if (const int result = writer(run.dataFile, run.target, page.record); result != 0) return result;
    }
    return 0;
}

}  // namespace notecore
