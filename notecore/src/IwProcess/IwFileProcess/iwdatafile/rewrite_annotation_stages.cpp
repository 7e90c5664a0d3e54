// The keyword and title stages of the step scheme: each entry's data block copied byte for
// byte, its block written after it naming the copy, and its footer key formed anew from the old
// key's page digits and its original rectangle.

#include "IwProcess/IwFileProcess/iwdatafile/footer_keys.h"
#include "IwProcess/IwFileProcess/iwdatafile/record_accessors.h"
#include "IwProcess/IwFileProcess/iwdatafile/rewrite_stages.h"
#include "IwProcess/iwgenericsfunction/number_text.h"
#include "IwProcess/iwgenericsfunction/text_split.h"
#include "IwProcess/iwprocessglobal/block_readers.h"
#include "IwProcess/iwprocessglobal/block_writers.h"
#include "IwProcess/iwprocessglobal/container_format.h"
#include "log/note_log.h"

#include <new>
#include <string>
#include <vector>

namespace notecore {
namespace {

// Copies the data block at site of the note into the sibling; its new offset in copied. 0, or
// the step's result.
std::int32_t copyDataBlock(RewriteRun& run, std::int32_t site, std::int32_t& copied) {
    std::uint64_t length = 0;
    std::vector<unsigned char> bytes;
    if (!readLenFromFile(run.path.c_str(), site, length)) return run.fail("data block read error", 13);
    try {
        bytes.resize(length);
    } catch (const std::bad_alloc&) {
        return run.fail("malloc failed", 11);
    }
    if (!readDataFromFile(run.path.c_str(), site, bytes.data(), bytes.size()))
        return run.fail("data block read error", 13);
    copied = run.offset();
    if (!run.writeLengthAndBytes(bytes.data(), static_cast<std::int32_t>(length))) return run.fail("iwfwrite error", 18);
    return 0;
}

// The keyword's block after its text block, and its footer item keyed from the old key's page
// and the second field of its original rectangle.
std::int32_t writeKeywordBlock(RewriteRun& run, const IwKeywordFeature& keyword, const std::string& oldKey) {
    const std::int32_t itemOffset = run.offset();
    ItemList items;
    keyword.keywordFeatureToItems(items);
    if (!writeModuleItemToFile(run.target, items, ItemOrder::AsGiven)) {
        NOTE_LOG(ERROR) << run.step.keywordItemFailure;
        return 18;
    }
    const std::string key = std::string(container::kKeywordKeyPrefix) +
                            pageDigitsOf(oldKey, container::kKeywordKeyPrefix.size()) +
                            rectFieldOf(featureRecordRectOriCopy(keyword), kRectY, NegativeNumber::Keep);
    run.newIndex.emplace_back(key, std::to_string(itemOffset));
    return 0;
}

// The title's bitmap block (when it has one; TITLEBITMAP 0 without), its block, and its footer
// item keyed from the old key's page and y, then x of its original rectangle.
std::int32_t writeTitleRecord(RewriteRun& run, IwTitleFeature& title, const std::string& oldKey) {
    const bool hasBitmap = title.hasBitmap();
    title.TITLEBITMAP = 0;
    if (hasBitmap) {
        title.TITLEBITMAP = run.offset();
        if (!run.writeLengthAndBytes(title.m_p_compressTitle.data(), static_cast<std::int32_t>(title.m_l_compressTitle)))
            return run.fail("iwfwrite error", 18);
    }
    const std::int32_t itemOffset = run.offset();
    ItemList items;
    title.titleFeatureToItems(items);
    if (!writeModuleItemToFile(run.target, items, ItemOrder::AsGiven)) {
        NOTE_LOG(ERROR) << "writeModuleItemToFile";
        return 18;
    }
    const std::string rect = title.rectOriCopy();
    const std::string key = std::string(container::kTitleKeyPrefix) +
                            pageDigitsOf(oldKey, container::kTitleKeyPrefix.size()) + rectFieldOf(rect, kRectY, NegativeNumber::Keep) +
                            rectFieldOf(rect, kRectX, NegativeNumber::Keep);
    run.newIndex.emplace_back(key, std::to_string(itemOffset));
    return 0;
}

}  // namespace

std::int32_t writeKeywords(RewriteRun& run) {
    if (run.keywords.empty()) NOTE_LOG(INFO) << "current file have no keyword";
    for (std::size_t index = 0; index < run.keywords.size(); ++index) {
        IwKeywordFeature keyword;
        if (run.dataFile.fileLoad().loadNoteKeywordFeature(keyword, run.path, static_cast<std::int32_t>(index + 1)) != 0)
            return run.fail("loadNoteKeywordFeature error", 13);
        // The text block as stored: its text may hold zero bytes that the record's text ends at.
        if (keyword.KEYWORDSITE != 0) {
            std::int32_t copied = 0;
            if (const std::int32_t result = copyDataBlock(run, keyword.KEYWORDSITE, copied); result != 0) return result;
            keyword.KEYWORDSITE = copied;
        }
        if (const std::int32_t result = writeKeywordBlock(run, keyword, run.keywords[index].first); result != 0)
            return result;
    }
    return 0;
}

std::int32_t writeTitles(RewriteRun& run) {
    if (run.titles.empty()) NOTE_LOG(INFO) << "current file have no title";
    for (std::size_t index = 0; index < run.titles.size(); ++index) {
        IwTitleFeature title;
        if (run.dataFile.fileLoad().loadNoteTitleFeature(title, run.path, static_cast<std::int32_t>(index + 1), true) != 0)
            return run.fail("loadNoteTitleFeature error", 13);
        if (const std::int32_t result = writeTitleRecord(run, title, run.titles[index].first); result != 0)
            return result;
    }
    return 0;
}

// The frame's forms read every record at once. A keyword or title must have data: a data block
// of length 0 cannot be written (18).
std::int32_t writeKeywordList(RewriteRun& run) {
    // The i-th record takes its key from the i-th KEYWORD_ item, so the two must pair up.
    std::vector<IwKeywordFeature> keywords;
    if (run.dataFile.fileLoad().loadNoteKeywordFeatureList(run.path, run.oldIndex, keywords) != 0 ||
        keywords.size() != run.kinds.keyword.size())
        return run.fail("loadNoteKeywordFeatureList error", 51);
    if (keywords.empty()) NOTE_LOG(INFO) << "current file have no keyword";
    for (std::size_t index = 0; index < keywords.size(); ++index) {
        IwKeywordFeature& keyword = keywords[index];
        if (keyword.KEYWORDSITE == 0) return run.fail("iwfwrite error", 18);
        std::int32_t copied = 0;
        if (const std::int32_t result = copyDataBlock(run, keyword.KEYWORDSITE, copied); result != 0) return result;
        keyword.KEYWORDSITE = copied;
        if (const std::int32_t result = writeKeywordBlock(run, keyword, run.kinds.keyword[index].first); result != 0)
            return result;
    }
    return 0;
}

std::int32_t writeTitleList(RewriteRun& run) {
    std::vector<IwTitleFeature> titles;
    if (run.step.readTitleList(titles, run.oldIndex, run.path) != 0) return run.fail("loadNoteTitleFeature error", 13);
    if (titles.size() != run.kinds.title.size()) {
        NOTE_LOG(ERROR) << "title num error." << " vecTitleFeature:" << titles.size()
                        << " vectorTITLE:" << run.kinds.title.size();
        return run.closeAfterFailure(13);
    }
    if (titles.empty()) NOTE_LOG(INFO) << "current file have no title";
    for (std::size_t index = 0; index < titles.size(); ++index) {
        if (!titles[index].hasBitmap()) return run.fail("iwfwrite error", 18);
        if (const std::int32_t result = writeTitleRecord(run, titles[index], run.kinds.title[index].first); result != 0)
            return result;
    }
    return 0;
}

}  // namespace notecore
