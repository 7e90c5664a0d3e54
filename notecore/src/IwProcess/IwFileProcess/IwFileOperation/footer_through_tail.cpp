/*
 * Gets from an open file to its footer index: the version decides whether the tail word is tested,
 * the word at the file's end gives the footer offset, and the index is read from there. For a kept
 * file, a finished read is stored under its rule, and a later call takes the index from it and
 * only moves the stream. The remaining functions are the steps around this: opening, finding and
 * reading the feature or page block, and closing. A caller reads the footer first, since the block
 * offsets come from the index.
 */
#include "IwProcess/IwFileProcess/IwFileOperation/footer_through_tail.h"

#include "IwProcess/iwprocessglobal/block_readers.h"
#include "IwProcess/iwprocessglobal/checked_steps.h"
#include "IwProcess/iwprocessglobal/container_format.h"
#include "IwProcess/iwprocessglobal/file_versions.h"
#include "adapter/kept_files.h"

#include <cstdio>
#include <memory>

namespace notecore {
namespace {

using container::kTailSize;
using log::ErrmsgLabel;

constexpr std::string_view kSeekFailed = "fseek failed-----errno:";

bool mustEndWithTailWord(const std::string& version, TailWordRule rule) {
    // This rule wants the same version text, so a newer version passes without the tail word test;
    // the other rule compares by order and tests newer versions too.
    if (rule == TailWordRule::CurrentVersionOnly) return version == kCurrentFileVersion;
    return compareFileVersions(version, kCurrentFileVersion) >= 0;
}

// The index a read of a kept file's footer gave, and where the stream stood after it: a search
// asks a dozen questions of one note, and each reader starts with the footer. Kept per rule,
// since the rules accept different files.
struct ReadFooter {
    IwFileIndexModule index;
    // Position right after the index was read; keptFooter seeks here so a caller finds the stream
    // where a full read would have left it.
    long end = 0;
};
// The rule's value is used as the slot number. This checks the last rule, so a rule added after it
// has to take its place here.
static_assert(static_cast<std::size_t>(TailWordRule::FromCurrentVersionOn) < kKeptResultSlots);

// A stream over a kept file has no descriptor; the kept files are asked of no other.
bool overKeptFile(std::FILE* file) { return file && ::fileno(file) < 0; }

// The kept read of the footer, with the stream where that read left it.
std::shared_ptr<const ReadFooter> keptFooter(std::FILE* file, TailWordRule rule) {
    if (!overKeptFile(file)) return nullptr;
    // The cast is not checked at run time, so the slots numbered by the rules must hold nothing
    // but a ReadFooter, which is what keepFooter puts there.
    auto kept = std::static_pointer_cast<const ReadFooter>(keptResult(file, static_cast<std::size_t>(rule)));
    // If the seek fails, the kept index is passed over and the caller reads the footer in full.
    return kept && std::fseek(file, kept->end, SEEK_SET) == 0 ? kept : nullptr;
}

void keepFooter(std::FILE* file, TailWordRule rule, const IwFileIndexModule& index) {
    if (!overKeptFile(file)) return;
    const long end = std::ftell(file);
    // Without a position the stream could not be put back on a later call, so nothing is kept.
    if (end < 0) return;
    const std::size_t cost = sizeof(ReadFooter) + index.items().size() * sizeof(IwFileIndexItem);
    keepResult(file, static_cast<std::size_t>(rule), std::make_shared<const ReadFooter>(ReadFooter{index, end}), cost);
}

}  // namespace

std::int32_t readFooterThroughTail(std::FILE* file, IwFileIndexModule& index, TailWordRule rule,
                                   std::string_view wrongTailText) {
    if (const std::shared_ptr<const ReadFooter> kept = keptFooter(file, rule)) {
        index = kept->index;
        return 0;
    }
    // The version stands right behind the type word at the start of the file and may be shorter
    // than its field, hence textUpToZero below.
    char version[container::kVersionSize];
    if (!seekOrLog(file, container::kTypeWordSize, SEEK_SET, kSeekFailed, ErrmsgLabel::Plain)) return 38;
    if (!readOrLog(file, version, sizeof version, "read file version failed-----errno:", ErrmsgLabel::Plain))
        return 17;
    // Both branches must leave the stream at the footer offset: this one by reading past the tail
    // word, the other by seeking to the last kLengthWordSize bytes.
    if (mustEndWithTailWord(textUpToZero(version, sizeof version), rule)) {
        char tailWord[container::kTailWord.size()];
        if (!seekOrLog(file, -static_cast<long>(kTailSize), SEEK_END, kSeekFailed, ErrmsgLabel::Plain)) return 38;
        if (!readOrLog(file, tailWord, sizeof tailWord, "read file tail failed-----errno:", ErrmsgLabel::Plain))
            return 17;
        if (textUpToZero(tailWord, sizeof tailWord) != container::kTailWord) {
            NOTE_LOG(ERROR) << wrongTailText;
            return 3;
        }
    } else if (!seekOrLog(file, -static_cast<long>(container::kLengthWordSize), SEEK_END, kSeekFailed,
                          ErrmsgLabel::Plain)) {
        return 38;
    }
    unsigned char footerOffset[container::kLengthWordSize];
    if (!readOrLog(file, footerOffset, sizeof footerOffset, "site read file failed-----errno:", ErrmsgLabel::Comma))
        return 17;
    if (!index.setInfoOfModuleIndexFromFile(file, container::decodeInt32(footerOffset))) {
        NOTE_LOG(ERROR) << "setInfoOfModuleIndexFromFile error";
        return 17;
    }
    // Reached only when every step succeeded, so a failed read is never kept and is tried again
    // next time.
    keepFooter(file, rule, index);
    return 0;
}

std::optional<std::int32_t> fileFeatureSite(const IwFileIndexModule& index) {
    const std::int32_t site = index.fetchIndexSite(std::string(container::kFileFeatureKey));
    if (site > 0) return site;
    NOTE_LOG(ERROR) << "filefeature not exist";
    return std::nullopt;
}

std::int32_t readFileFeatureBlock(IwStream& stream, std::int32_t site, IwFileFeature& feature) {
    ItemList items;
    // A failed read leaves the stream closed, so the caller must not go on reading;
    // closeReaderStream can still be called on it.
    if (!readModuleItemFromFile(stream, items, site)) {
        NOTE_LOG(ERROR) << "readModuleItemFromFile error";
        return 17;
    }
    setInfoOfFileFeature(feature, items);
    return 0;
}

std::int32_t readPageBlock(IwStream& stream, std::int32_t site, const std::function<std::int32_t(const ItemList&)>& fill) {
    ItemList items;
    if (!readModuleItemFromFile(stream, items, site)) {
        NOTE_LOG(ERROR) << "readModuleItemFromFile error";
        return 17;
    }
    // The code fill returns is not passed on: any value but 0 becomes 17.
    if (fill(items) != 0) {
        NOTE_LOG(ERROR) << "setInfoOfPageFeature error";
        return 17;
    }
    return 0;
}

// A failed close wins over an earlier error as well: a result of 3 becomes 25.
std::int32_t closeReaderStream(IwStream& stream, std::int32_t result) { return closeOrLog(stream) ? result : 25; }

IwStream openForReading(const std::string& path, log::ErrmsgLabel label) {
    IwStream stream = iwfopen(path.c_str(), "rb");
    if (!stream) NOTE_LOG_SYSTEM_ERROR("open file failed-----errno:", label);
    return stream;
}

}  // namespace notecore
