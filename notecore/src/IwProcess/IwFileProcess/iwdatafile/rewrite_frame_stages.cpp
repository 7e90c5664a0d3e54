// The stages of the later rewrite steps that the step scheme does not have: the DIRTY item, the
// PDFSTYLELIST copy, the cover, and the styles the pages use with the white style; and the
// frame's stage list.

#include "IwProcess/IwFileProcess/iwdatafile/rewrite_stages.h"

#include "IwProcess/IwFileProcess/iwdatafile/file_block_writers.h"
#include "IwProcess/IwFileProcess/iwdatafile/source_block.h"
#include "IwProcess/IwFileProcess/iwdatafile/white_style_block.h"
#include "IwProcess/iwgenericsfunction/number_text.h"
#include "IwProcess/iwgenericsfunction/string_match.h"
#include "IwProcess/iwprocessglobal/block_writers.h"
#include "IwProcess/iwprocessglobal/container_format.h"
#include "log/note_log.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace notecore {
namespace {

bool hasItem(const ItemList& items, const std::string& key) {
    return std::any_of(items.begin(), items.end(), [&key](const auto& item) { return item.first == key; });
}

// "STYLE_" + PAGESTYLE, and PAGESTYLEMD5 after it when the page has one.
std::string pageStyleKey(const IwPageFeature& page) {
    // Style "A" with MD5 "b1" gives "STYLE_Ab1"; with an empty MD5 or "0" it gives "STYLE_A". The
    // result must equal the style's key in the source index, or copyUsedStyles leaves the style
    // out.
    std::string key = std::string(container::kStyleKeyPrefix) + page.m_pagestyle;
    if (!page.m_pagestylemd5.empty() && page.m_pagestylemd5 != "0") key += page.m_pagestylemd5;
    return key;
}

std::int32_t readPageStyleKeys(RewriteRun& run, std::set<std::string>& keys) {
    // Page numbers start at 1. The set folds pages with the same style into one key.
    for (int number = 1; number <= static_cast<int>(run.pages.size()); ++number) {
        IwPageFeature page;
        // Only the two members that form the key are asked for.
        const PageFeatureMask mask = PageFeatureMask::only({PageMaskEntry::PageStyle, PageMaskEntry::PageStyleMd5});
        if (run.dataFile.fileLoad().fetchPageFeature(page, number, mask) != 0)
            return run.fail("fetchPageFeature failed", 13);
        keys.insert(pageStyleKey(page));
    }
    return 0;
}

}  // namespace

// Looks in the new index first, so it has to run after the used styles are copied; otherwise a
// white style from the source would not be found and the default block would be written.
std::int32_t placeWhiteStyle(RewriteRun& run) {
    const std::string key(kWhiteStyleKey);
    const auto stored = std::find_if(run.newIndex.begin(), run.newIndex.end(),
                                     [&key](const auto& item) { return item.first == key; });
    if (stored != run.newIndex.end()) {
        run.whiteStyleOffset = atoiLike(stored->second);
        return 0;
    }
    // The offset is taken before the write, and the index item is added only once the block is
    // written, so no item names a block that failed.
    run.whiteStyleOffset = run.offset();
    const std::vector<unsigned char>& block = defaultWhiteStyleBlock();
    if (!writeDataToFile(run.target, block.data(), block.size())) {
        NOTE_LOG(ERROR) << "write mainlayer data into file failed";
        return 18;
    }
    run.newIndex.emplace_back(key, std::to_string(run.whiteStyleOffset));
    return 0;
}

std::int32_t addDirtyItem(RewriteRun& run) {
    // This item has no block behind it; its value is a plain 0, not an offset.
    run.newIndex.emplace_back(container::kDirtyKey, "0");
    return 0;
}

std::int32_t copyPdfStyleList(RewriteRun& run) {
    return writePdfStyleList(run.dataFile, run.path, run.oldIndex, run.target, run.newIndex) ? 0 : 18;
}

// The first cover of the source: COVER_0 (or none) is an item without a block; COVER_1 to
// COVER_3 name a block, copied as stored.
std::int32_t copyCover(RewriteRun& run) {
    // Only the first cover item counts; a source without one is handled as COVER_0.
    const auto [key, value] =
        run.kinds.cover.empty() ? std::pair<std::string, std::string>{"COVER_0", "0"} : run.kinds.cover.front();
    // The key alone decides here: whatever value the source held, the new item gets 0.
    if (key == "COVER_0") {
        run.newIndex.emplace_back(key, "0");
        return 0;
    }
    // An unknown cover key ends the step with 5 before its value is used as an offset.
    if (key != "COVER_1" && key != "COVER_2" && key != "COVER_3") return run.fail("wrong cover Type", 5);
    std::vector<unsigned char> cover;
    if (const int result = readSourceBlock(run.path, atoiLike(value), cover); result != 0)
        return run.closeAfterFailure(result);
    const std::int32_t offset = run.offset();
    if (!writeDataToFile(run.target, cover.data(), cover.size())) {
        NOTE_LOG(ERROR) << "writeDataToFile error";
        return 18;
    }
    run.newIndex.emplace_back(key, std::to_string(offset));
    return 0;
}

// The styles the pages use, each once, then the white style every page can fall back on.
std::int32_t copyUsedStyles(RewriteRun& run) {
    std::set<std::string> used;
    if (const std::int32_t result = readPageStyleKeys(run, used); result != 0) return result;
    for (const auto& [key, value] : run.kinds.style) {
        const std::int32_t site = atoiLike(value);
        // A style is left out when no page uses it, when the new index already has its key, so a
        // repeated source item is not copied twice, or when its offset reads as 0.
        if (!used.contains(key) || hasItem(run.newIndex, key) || !startsWith(key, container::kStyleKeyPrefix) ||
            site == 0)
            continue;
        if (const std::int32_t result = copyStyleBlock(run, key, site); result != 0) return result;
    }
    // This comes last so that a white style copied by the loop is reused.
    return placeWhiteStyle(run);
}

// The options only add stages or swap two groups; the order of the rest is fixed. With every
// option off the list is beginStep, bindNote, createSibling, writeHeader, readOldIndex,
// readFileFeature, writeFileFeature and then the common tail.
std::vector<RewriteStage> frameStages(const FrameStageOptions& options) {
    std::vector<RewriteStage> stages{beginStep};
    if (options.checksBackup) stages.push_back(checkBeforeRewrite);
    stages.push_back(bindNote);
    const std::vector<RewriteStage> readSource{readOldIndex, readFileFeature};
    const std::vector<RewriteStage> openTarget{createSibling, writeHeader};
    // Both groups run in either case; the option decides whether the source is read before the
    // sibling is created, and so whether a read failure can come before there is a new file.
    const auto& first = options.readsSourceFirst ? readSource : openTarget;
    const auto& second = options.readsSourceFirst ? openTarget : readSource;
    stages.insert(stages.end(), first.begin(), first.end());
    stages.insert(stages.end(), second.begin(), second.end());
    if (options.dirtyItem) stages.push_back(addDirtyItem);
    stages.push_back(writeFileFeature);
    if (options.pdfStyleList) stages.push_back(copyPdfStyleList);
    if (options.cover) stages.push_back(copyCover);
    // Keywords, titles and styles add their items to the new index, so they stand before the
    // footer stage. Styles also precede pages, so whiteStyleOffset is set by then. The sibling is
    // closed before it is verified, and it replaces the note only after that, because a failing
    // stage ends the step.
    for (const RewriteStage stage : {writeKeywordList, writeTitleList, copyUsedStyles, rewritePages,
                                     writeFooterAndTail, closeSibling, verifySibling, replaceNote, finishStep})
        stages.push_back(stage);
    return stages;
}

}  // namespace notecore
