/*
 * Replaces a page's record by appending a new one and pointing the page's footer item at it; the
 * old record's bytes stay where they are. One overload reads the footer from the file and hands it
 * to the other, which does the writing. The new record, footer and tail go through one
 * AppendTransaction, in that order, because the footer needs the record's offset and the tail
 * needs the footer's.
 */
#include "IwProcess/IwFileProcess/IwFileOperation/iw_file_change.h"

#include "IwProcess/IwFileProcess/IwFileOperation/append_transaction.h"
#include "IwProcess/IwFileProcess/IwFileOperation/iw_file_load.h"
#include "IwProcess/iwprocessglobal/block_writers.h"
#include "IwProcess/iwprocessglobal/container_format.h"
#include "log/note_log.h"

#include <string>

namespace notecore {

std::int32_t IwFileChange::changePageFeature(const IwPageFeature& page, int pageNumber) {
    if (!isReady()) {
        NOTE_LOG(ERROR) << "not init";
        return 12;
    }
    IwFileLoad load;
    if (!load.init_fileload(path())) {
        NOTE_LOG(ERROR) << "init_fileload error";
        return 30;
    }
    IwFileIndexModule index;
    if (load.fetchIndex(index) != 0) {
        NOTE_LOG(ERROR) << "fetchIndexFilefea error";
        return 14;
    }
    return changePageFeature(page, index, pageNumber);
}

std::int32_t IwFileChange::changePageFeature(const IwPageFeature& page, const IwFileIndexModule& index,
                                             int pageNumber) {
    if (!isReady()) {
        NOTE_LOG(ERROR) << "not init";
        return 12;
    }
    // A copy, so the caller's index keeps the old offset even after success.
    IwFileIndexModule footer = index;
    const std::string pageKey = std::string(container::kPageKeyPrefix) + std::to_string(pageNumber);
    // Tested before the file is opened for writing, so an unknown page leaves it untouched.
    if (footer.fetchIndexSite(pageKey) <= 0) {
        NOTE_LOG(ERROR) << "page moudle not exist:" << pageNumber;
        return 6;
    }

    AppendTransaction append(path());
    switch (append.open()) {
    case AppendOpen::Opened: break;
    case AppendOpen::OpenFailed: return 1;
    case AppendOpen::TailFailed: NOTE_LOG(ERROR) << "fetchModuleIndexSite error"; return 17;
    }
    // Files stay below 2 GiB (iwfwrite refuses more), so every offset fits an int32.
    const auto pageOffset = static_cast<std::int32_t>(append.startOffset());
    ItemList items;
    pageFeatureToItems(page, items);
    if (!writeModuleItemToFile(append.stream(), items, ItemOrder::AsGiven)) {
        NOTE_LOG(ERROR) << "writeModuleItemToFile error";
        return 18;
    }
    // Has to come before the footer is written, or the footer would still name the old record.
    footer.changeModuleSiteForIndexItem(pageKey, pageOffset);
    const auto footerOffset = static_cast<std::int32_t>(std::ftell(append.stream().get()));
    if (!writeIndexToFile(append.stream(), footer, ItemOrder::FooterOrder)) {
        NOTE_LOG(ERROR) << "writeModuleItemToFile error";
        return 18;
    }
    if (!writeTailStrToFile(append.stream(), footerOffset)) {
        NOTE_LOG(ERROR) << "writeTailStrToFile error";
        return 18;
    }
    if (!append.commit()) {
        NOTE_LOG(ERROR) << "flushfsyncfclose error";
        return 33;
    }
    return 0;
}

}  // namespace notecore
