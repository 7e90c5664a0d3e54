#include "IwProcess/IwFileProcess/iwupdatefile/late_annotation_stages.h"

#include "IwProcess/IwFileProcess/iwdatafile/footer_keys.h"
#include "IwProcess/IwFileProcess/iwupdatefile/annotation_bitmap_cut.h"
#include "IwProcess/iwgenericsfunction/trail_kinds.h"
#include "IwProcess/iwprocessglobal/block_writers.h"
#include "IwProcess/iwprocessglobal/container_format.h"
#include "log/debug_dump.h"
#include "log/note_log.h"

#include <string>
#include <type_traits>
#include <vector>

namespace notecore {
namespace {

constexpr std::initializer_list<RectField> kFullKeyFields = {kRectY, kRectX, kRectHeight, kRectWidth};

ItemList outgoingLinks(RewriteRun& run) {
    ItemList links;
    run.oldIndex.fetchIndexItemsOfKind(links, std::string(container::kLinkOutKeyPrefix));
    return links;
}

// The record's items as one block; the writer closes the sibling when it fails.
template <typename Record>
std::int32_t writeRecordBlock(RewriteRun& run, const Record& record) {
    ItemList items;
    if constexpr (std::is_same_v<Record, IwTitleFeature>) record.titleFeatureToItems(items);
    else record.linkFeatureToItems(items);
    if (writeModuleItemToFile(run.target, items, ItemOrder::AsGiven)) return 0;
    NOTE_LOG(ERROR) << "writeModuleItemToFile";
    return 18;
}

// The cut bitmap block, then the record naming it, then its key. The bitmap buffers live only
// while this entry is written.
template <typename Record>
std::int32_t writeCutEntry(RewriteRun& run, Record& record, bool hasBitmap, const std::string& rectText,
                           const std::string& sourceKey, std::string_view prefix, std::string_view decodeFailure,
                           const WholePageDecoder& decode) {
    // An empty stored bitmap would decode to a blank page: the entry has no bitmap to cut.
    if (!hasBitmap) return run.fail(decodeFailure, 13);
    const std::optional<Rect> rect = wholePageCutRect(rectText, prefix == container::kTitleKeyPrefix ? "vectTitleRect"
                                                                                                     : "vectLinkRect",
                                                      sourceKey);
    if (!rect) return run.fail("annotation rect error", 13);
    std::int32_t bitmapOffset = 0;
    {
        CutBitmap cut;
        switch (cutWholePageBitmap(decode, *rect, cut)) {
        case BitmapCut::NotDecoded: return run.fail(decodeFailure, 13);
        case BitmapCut::NotEncoded: return run.fail("compress data error", 13);
        case BitmapCut::Done: break;
        }
        bitmapOffset = run.offset();
        if (!run.writeLengthAndBytes(cut.stream.data(), static_cast<std::int32_t>(cut.length)))
            return run.fail("iwfwrite error", 18);
    }
    record.setBitmapSite(bitmapOffset);
    const std::int32_t recordOffset = run.offset();
    if (const std::int32_t result = writeRecordBlock(run, record); result != 0) return result;
    run.newIndex.emplace_back(rectFooterKey(prefix, sourceKey, rectText, kFullKeyFields, NegativeNumber::ClampToZero),
                              std::to_string(recordOffset));
    return 0;
}

// The bitmap as read, its old grey codes rewritten unless kept, at the sibling's position.
std::int32_t writeRecodedBitmap(RewriteRun& run, std::vector<unsigned char>& bitmap, std::uint64_t length,
                                bool keepCodes, std::int32_t& site) {
    if (!keepCodes) rleCodesToGrey(bitmap.data(), static_cast<std::int32_t>(length));
    site = run.offset();
    if (!run.writeLengthAndBytes(bitmap.data(), static_cast<std::int32_t>(length))) return run.fail("iwfwrite error", 18);
    return 0;
}

}  // namespace

std::int32_t writeCutTitles(RewriteRun& run) {
    if (run.titles.empty()) NOTE_LOG(INFO) << "current file have no title";
    for (std::size_t index = 0; index < run.titles.size(); ++index) {
        IwTitleFeature title;
        if (run.dataFile.fileLoad().loadNoteTitleFeature(title, run.path, static_cast<std::int32_t>(index + 1), true) != 0)
            return run.fail("loadNoteTitleFeature error", 13);
        const auto decode = [&title](unsigned char** pixels, std::uint64_t count) {
            return title.fetchCompressedTitleForUpdate(pixels, count);
        };
        if (const std::int32_t result =
                writeCutEntry(run, title, title.hasBitmap() && title.m_l_compressTitle > 0, title.getTitleRect(), run.titles[index].first, container::kTitleKeyPrefix,
                              "fetchCompressedTitleForUpdate error", decode);
            result != 0)
            return result;
    }
    NOTE_LOG(INFO) << "##### write title";
    return 0;
}

std::int32_t writeCutLinks(RewriteRun& run) {
    const ItemList links = outgoingLinks(run);
    if (links.empty()) NOTE_LOG(INFO) << "current file have no link";
    for (std::size_t index = 0; index < links.size(); ++index) {
        IwLinkFeature link;
        if (run.dataFile.fileLoad().loadNoteLinkFeatureForUpdate(link, run.path, static_cast<std::int32_t>(index + 1),
                                                                false, true) != 0)
            return run.fail("loadNoteLinkFeatureForUpdate error", 13);
        DEBUGLOG(__FILE__, __LINE__, true, "link style", std::to_string(link.LINKSTYLE));
        const auto decode = [&link](unsigned char** pixels, std::uint64_t count) {
            return link.fetchCompressedLinkForUpdate(pixels, count);
        };
        if (const std::int32_t result = writeCutEntry(run, link, link.hasBitmap() && link.m_l_compressLink > 0,
                                                      link.getLinkRect(), links[index].first,
                                                      container::kLinkOutKeyPrefix,
                                                      "fetchCompressedLinkForUpdate error", decode);
            result != 0)
            return result;
        link.freeBitmap();
    }
    NOTE_LOG(INFO) << "##### write linko";
    return 0;
}

std::int32_t writeRecodedTitles(RewriteRun& run) {
    std::vector<IwTitleFeature> titles;
    if (run.step.readTitleList(titles, run.oldIndex, run.path) != 0) return run.fail("loadNoteTitleFeature error", 13);
    if (titles.size() != run.titles.size())
        return run.fail("title num error. vecTitleFeature:" + std::to_string(titles.size()) +
                            " vectorTITLE:" + std::to_string(run.titles.size()),
                        13);
    if (titles.empty()) NOTE_LOG(INFO) << "current file have no title";
    for (std::size_t index = 0; index < titles.size(); ++index) {
        IwTitleFeature& title = titles[index];
        std::int32_t site = 0;
        if (title.hasBitmap()) {
            if (const std::int32_t result =
                    writeRecodedBitmap(run, title.m_p_compressTitle, title.m_l_compressTitle, false, site);
                result != 0)
                return result;
        }
        title.TITLEBITMAP = site;
        title.TITLESTYLE = upgradedTitleStyle(title.TITLESTYLE);
        const std::int32_t recordOffset = run.offset();
        if (const std::int32_t result = writeRecordBlock(run, title); result != 0) return result;
        run.newIndex.emplace_back(rectFooterKey(container::kTitleKeyPrefix, run.titles[index].first, title.TITLERECT,
                                                {kRectY, kRectX}, NegativeNumber::Keep),
                                  std::to_string(recordOffset));
    }
    NOTE_LOG(INFO) << "##### write title";
    return 0;
}

std::int32_t writeRecodedLinks(RewriteRun& run) {
    const ItemList keys = outgoingLinks(run);
    std::vector<IwLinkFeature> links;
    if (loadNoteLinkFeatureList(links, run.oldIndex, run.path, false) != 0)
        return run.fail("loadNoteLinkFeatureList error", 13);
    if (links.size() != keys.size())
        return run.fail("link num error. vecLinkOFeature:" + std::to_string(links.size()) +
                            " vectorLINKO:" + std::to_string(keys.size()),
                        13);
    if (links.empty()) NOTE_LOG(INFO) << "current file have no link";
    for (std::size_t index = 0; index < links.size(); ++index) {
        IwLinkFeature& link = links[index];
        // A link without bitmap names none in the new file.
        std::int32_t site = 0;
        if (link.hasBitmap()) {
            if (const std::int32_t result = writeRecodedBitmap(run, link.m_p_compressLink, link.m_l_compressLink,
                                                               isLinkTrailType24(link.LINKSTYLE), site);
                result != 0)
                return result;
        }
        link.LINKBITMAP = site;
        const std::int32_t recordOffset = run.offset();
        if (const std::int32_t result = writeRecordBlock(run, link); result != 0) return result;
        run.newIndex.emplace_back(rectFooterKey(container::kLinkOutKeyPrefix, keys[index].first, link.LINKRECT,
                                                kFullKeyFields, NegativeNumber::ClampToZero),
                                  std::to_string(recordOffset));
        link.freeBitmap();
    }
    NOTE_LOG(INFO) << "##### write linko";
    return 0;
}

}  // namespace notecore
