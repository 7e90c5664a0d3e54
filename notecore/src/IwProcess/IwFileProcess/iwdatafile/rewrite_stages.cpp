// The file-level stages of the step scheme, in the order schemeStages runs them.

#include "IwProcess/IwFileProcess/iwdatafile/rewrite_stages.h"

#include "IwProcess/IwFileProcess/iwdatafile/file_block_writers.h"
#include "IwProcess/IwFileProcess/iwdatafile/in_place_header_step.h"
#include "IwProcess/IwFileProcess/iwdatafile/upgrade_stop.h"
#include "IwProcess/iwgenericsfunction/number_text.h"
#include "IwProcess/iwgenericsfunction/string_match.h"
#include "IwProcess/iwprocessglobal/block_writers.h"
#include "IwProcess/iwprocessglobal/container_format.h"
#include "IwProcess/iwprocessglobal/file_identification.h"
#include "IwProcess/iwprocessglobal/file_verification.h"
#include "IwProcess/iwprocessglobal/update_file_check.h"
#include "adapter/system_calls.h"
#include "adapter/wfile.h"
#include "adapter/wfile_sync.h"
#include "log/note_log.h"

#include <fcntl.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <optional>
#include <string>

namespace notecore {
namespace {

using log::ErrmsgLabel;

constexpr std::string_view kUpdateSuffix = ".update";

std::string stepLine(const RewriteRun& run, std::string_view what) {
    return std::string(run.step.name) + std::to_string(run.step.number) + std::string(what);
}

// The page number a PAGE key carries, or none when no number follows "PAGE".
std::optional<int> pageNumberOfKey(const std::string& key) {
    const std::string digits = key.substr(std::min(key.size(), container::kPageKeyPrefix.size()));
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isdigit(c); }))
        return std::nullopt;
    return atoiLike(digits);
}

// 52 when the page's start finds a stop request, the flag cleared where the step says so.
std::int32_t startPage(RewriteRun& run, int number) {
    if (!run.step.reportsPageProgress) return 0;
    NOTE_LOG(INFO) << "current process page:" << number;
    run.common.processPage = number;
    if (!upgradeStopRequested(run.common)) return 0;
    if (run.step.clearsStopAtPage) clearUpgradeStop(run.common);
    return run.fail("user stop file update at this time", 52);
}

}  // namespace

// A sibling left by an earlier attempt (file, empty folder or planted link) is unlinked.
std::int32_t removeStaleSibling(RewriteRun& run) {
    if (wfileRemove(run.updatePath.c_str()) == 0 || errno == ENOENT) return 0;
    NOTE_LOG_SYSTEM_ERROR(run.step.staleSiblingText, ErrmsgLabel::Comma);
    return 36;
}

// Creates the sibling anew under the note's lock: a stale one is removed, then the new one is
// created exclusively without following links.
std::int32_t createSibling(RewriteRun& run) {
    if (const std::int32_t result = removeStaleSibling(run); result != 0) return result;
    const int descriptor =
        wfileOpenFd(run.updatePath.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC);
    std::FILE* file = descriptor < 0 ? nullptr : ::fdopen(descriptor, "wb+");
    if (!file) {
        NOTE_LOG_SYSTEM_ERROR("open file failed.errno:", ErrmsgLabel::Comma);
        if (descriptor >= 0) systemCalls().close(descriptor);
        return 1;
    }
    run.target = IwStream(file);
    return 0;
}

std::int32_t beginStep(RewriteRun& run) {
    NOTE_LOG(INFO) << stepLine(run, run.step.beginText);
    if (run.step.testsExistence && wfileAccess(run.path.c_str(), 0) != 0) {
        NOTE_LOG(ERROR) << "file not exists";
        return 21;
    }
    return 0;
}

// Keeps the note when it is sound at the version the step reads, else puts a sound backup in
// its place; any other outcome ends the step before anything is written.
std::int32_t checkBeforeRewrite(RewriteRun& run) {
    if (updateFileCheck(run.path.c_str(), run.bakPath.c_str(), run.step.sourceVersion) == 0) return 0;
    NOTE_LOG(ERROR) << "updateFileCheck error";
    return 35;
}

std::int32_t bindNote(RewriteRun& run) {
    run.updatePath = run.path + std::string(kUpdateSuffix);
    if (!run.dataFile.init_datafile(run.path)) {
        NOTE_LOG(ERROR) << "init data file error";
        return 30;
    }
    run.lock = ExclusiveFileLock::tryLock(run.path.c_str());
    if (!run.lock) {
        NOTE_LOG_SYSTEM_ERROR("note file is being updated by another process.errno:", ErrmsgLabel::Comma);
        return 36;
    }
    run.sourceVersion = readFileVersion(run.path.c_str());
    return 0;
}

std::int32_t writeHeader(RewriteRun& run) {
    const std::string header = std::string(run.step.typeWord) + std::string(run.step.targetVersion);
    if (writeHeaderStrToFile(run.target, header)) return 0;
    NOTE_LOG(ERROR) << "writeHeaderStrToFile error";
    return 18;
}

std::int32_t readOldIndex(RewriteRun& run) {
    run.oldIndex = IwFileIndexModule();
    if (run.dataFile.fileLoad().fetchIndex(run.oldIndex) != 0) return run.fail("fetchIndex error", 14);
    run.oldIndex.fetchIndexItemsOfKind(run.styles, "STYLE");
    run.oldIndex.fetchIndexItemsOfKind(run.pages, std::string(container::kPageKeyPrefix));
    run.oldIndex.fetchIndexItemsOfKind(run.keywords, std::string(container::kKeywordKeyPrefix));
    run.oldIndex.fetchIndexItemsOfKind(run.titles, std::string(container::kTitleKeyPrefix));
    run.oldIndex.buildIndex(run.kinds);
    return 0;
}

std::int32_t readFileFeature(RewriteRun& run) {
    if (run.dataFile.fileLoad().fetchFileFeature(run.feature) != 0) return run.fail("fetchFileFeature failed", 13);
    return 0;
}

// The HIGHLIGHTINFO block FILE_FEATURE names is copied right behind the header, so the block
// is written with the copy's offset.
std::int32_t writeFileFeature(RewriteRun& run) {
    if (run.feature.HIGHLIGHTINFO != 0 && !writeHighLightInfo(run.dataFile, run.path, run.feature, run.target))
        return 18;
    run.newIndex.emplace_back(container::kFileFeatureKey, std::to_string(run.offset()));
    ItemList items;
    fileFeatureToItems(run.feature, items);
    if (writeModuleItemToFile(run.target, items, ItemOrder::AsGiven)) return 0;
    NOTE_LOG(ERROR) << "writeModuleItemToFile";
    return 18;
}

// Every stored style with data, copied as read; an empty one gets no footer item, so no item
// names the block after it.
std::int32_t copyStyles(RewriteRun& run) {
    for (const auto& [key, value] : run.styles) {
        if (!startsWith(key, container::kStyleKeyPrefix)) continue;
        if (run.step.logsStyleEntries) NOTE_LOG(INFO) << "have style data";
        const std::int32_t site = atoiLike(value);
        if (site == 0) continue;
        if (const std::int32_t result = copyStyleBlock(run, key, site); result != 0) return result;
    }
    return 0;
}

std::int32_t copyStyleBlock(RewriteRun& run, const std::string& key, std::int32_t site) {
    IwDataBuffer style;
    if (run.dataFile.fileLoad().fetchStyleData(style, site) != 0)
        return run.fail("fetch style data error", 32, FailurePlace::Styles);
    if (style.length <= 0) return 0;
    run.newIndex.emplace_back(key, std::to_string(run.offset()));
    if (!run.writeLengthAndBytes(style.data.data(), style.length))
        return run.fail("iwfwrite error", 18, FailurePlace::Styles);
    return 0;
}

std::int32_t rewritePages(RewriteRun& run) {
    const int pageCount = static_cast<int>(run.pages.size());
    for (int number = 1; number <= pageCount; ++number) {
        if (const std::int32_t result = startPage(run, number); result != 0) return result;
        PageRewrite page{.number = number, .pageNumber = number};
        if (run.step.pageNumbersFromKeys) {
            const std::optional<int> keyNumber = pageNumberOfKey(run.pages[static_cast<std::size_t>(number - 1)].first);
            if (!keyNumber) return run.fail("page key without page number", 13);
            page.pageNumber = *keyNumber;
        }
        for (const PageStage stage : run.step.pageStages) {
            if (const std::int32_t result = stage(run, page); result != 0) return result;
        }
    }
    return 0;
}

std::int32_t writeFooterAndTail(RewriteRun& run) {
    const std::int32_t footerOffset = run.offset();
    if (!writeModuleItemToFile(run.target, run.newIndex, ItemOrder::FooterOrder)) {
        NOTE_LOG(ERROR) << "index writeModuleItemToFile error";
        return 18;
    }
    if (run.step.seeksEndAfterFooter && std::fseek(run.target.get(), 0, SEEK_END) != 0) return run.closeAfterFailure(38);
    if (writeTailStrToFile(run.target, footerOffset)) return 0;
    NOTE_LOG(ERROR) << "writeTailStrToFile error";
    return 18;
}

std::int32_t closeSibling(RewriteRun& run) {
    if (iwfclose(run.target, kFlushSyncClose)) return 0;
    NOTE_LOG(ERROR) << "flushfsyncfclose error";
    return 33;
}

std::int32_t verifySibling(RewriteRun& run) {
    if (verifyFileUsefulWithVersion(run.updatePath.c_str(), run.step.targetVersion)) return 0;
    NOTE_LOG(ERROR) << "verifyFileUsefulWithVersion bak file error";
    return 35;
}

// One rename puts the verified sibling in the note's place and syncs the folder; the note is
// never removed first. When the rename itself failed, the note is as it was and the sibling
// stays.
std::int32_t replaceNote(RewriteRun& run) {
    if (!rename_sync_file(run.updatePath.c_str(), run.path.c_str())) {
        const int error = errno;
        if (wfileAccess(run.updatePath.c_str(), 0) == 0) {
            if (run.step.logsRenamePaths) {
                NOTE_LOG(ERROR) << "updateFile " << run.updatePath;
                NOTE_LOG(ERROR) << "srcPath " << run.path;
            }
            errno = error;
            NOTE_LOG_SYSTEM_ERROR("bak file rename error.errno:", ErrmsgLabel::Comma);
            return 37;
        }
        NOTE_LOG(WARNING) << "note replaced, but not synced";
    }
    run.lock.reset();
    return 0;
}

std::int32_t finishStep(RewriteRun& run) {
    run.common.clearTrails();
    NOTE_LOG(INFO) << stepLine(run, " success");
    return 0;
}

std::int32_t upgradeHeaderInPlace(RewriteRun& run) {
    if (const std::int32_t result = removeStaleSibling(run); result != 0) return result;
    const std::int32_t result = runInPlaceHeaderStep(
        {.typeWord = container::kNoteTypeWord, .targetVersion = run.step.targetVersion,
         .sourceVersion = run.sourceVersion, .openFailureText = "open file failed.errno:", .verify = true,
         .callerHoldsLock = run.lock.has_value()},
        run.path);
    if (result != 0) return result;
    NOTE_LOG(INFO) << stepLine(run, " success");
    return kStepFinished;
}

std::vector<RewriteStage> schemeStages() {
    return {beginStep,    bindNote,         createSibling,    writeHeader,  readOldIndex,
            readFileFeature, writeFileFeature, writeKeywords, writeTitles,  copyStyles,
            rewritePages, writeFooterAndTail, closeSibling,    verifySibling, replaceNote,
            finishStep};
}

std::vector<PageStage> schemePageStages() {
    return {readPageAndStrokes, copyBitmapLayers, writeBackgroundLayer, writeStrokes, copyPageDataBlocks,
            writePageBlock};
}

}  // namespace notecore
