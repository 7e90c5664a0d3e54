/*
 * Answers questions about a whole file from one of two records: the FILE_FEATURE block, through
 * readFileFeature, or the footer index, through readFooter. Both helpers bind a local handle, read
 * a single record and return it by value, so the callers work on a copy after the handle is gone.
 * An empty optional means the read failed, and each public function turns it into a failure value
 * of its own. No state is shared between calls, so they can be made in any order.
 */
#include "IwProcess/IwDataProcess/iw_data_operation_file.h"

#include "IwProcess/IwFileProcess/iw_data_file.h"
#include "IwProcess/iwgenericsfunction/number_text.h"
#include "IwProcess/iwprocessglobal/container_format.h"
#include "log/note_log.h"

#include <optional>

namespace notecore {
namespace {

// The FILE_FEATURE record of the file; none after logging when it cannot be read.
// readFailureText is logged when the block cannot be read (nothing for an empty text).
std::optional<IwFileFeature> readFileFeature(std::string path, std::string_view readFailureText) {
    IwDataFile file;
    if (!file.init_datafile(std::move(path))) {
        NOTE_LOG(ERROR) << "init_datafile failed";
        return std::nullopt;
    }
    IwFileFeature feature;
    if (file.fileLoad().fetchFileFeature(feature) != 0) {
        // An empty text silences only a block that cannot be read; a file that cannot be bound has
        // been logged above.
        if (!readFailureText.empty()) NOTE_LOG(ERROR) << readFailureText;
        return std::nullopt;
    }
    return feature;
}

// The footer of the file; none after logging.
std::optional<IwFileIndexModule> readFooter(std::string path, std::string_view bindFailureText) {
    IwDataFile file;
    if (!file.init_datafile(std::move(path))) {
        NOTE_LOG(ERROR) << bindFailureText;
        return std::nullopt;
    }
    IwFileIndexModule index;
    if (file.fileLoad().fetchIndex(index) != 0) {
        NOTE_LOG(ERROR) << "fetchIndex error";
        return std::nullopt;
    }
    return index;
}

// The result mixes count and failure value: with 0 as failure a caller cannot tell a file without
// items from one that could not be read, with -1 it can.
std::int32_t countItemsWithPrefix(std::string path, const std::string& prefix, std::int32_t failure,
                                  std::string_view bindFailureText = "init_datafile error") {
    const std::optional<IwFileIndexModule> index = readFooter(std::move(path), bindFailureText);
    return index ? index->countIndexItemsByPrefix(prefix) : failure;
}

std::string linkPrefix(std::int32_t incoming) {
    return std::string(incoming != 0 ? container::kLinkInKeyPrefix : container::kLinkOutKeyPrefix);
}

}  // namespace

std::string fetchFileRecognLanguageFromFeature(std::string path) {
    const std::optional<IwFileFeature> feature = readFileFeature(std::move(path), "fetchFileFeature failed");
    return feature ? feature->FILE_RECOGN_LANGUAGE : "none";
}

std::int32_t fetchFileRecognTypeFromFeature(std::string path) {
    const std::optional<IwFileFeature> feature = readFileFeature(std::move(path), "fetchFileFeature failed");
    return feature ? feature->FILE_RECOGN_TYPE : -1;
}

std::int32_t fetchFinalyOperatePageImpl(std::string path) {
    const std::optional<IwFileFeature> feature = readFileFeature(std::move(path), "");
    return feature ? feature->FINALOPERATION_PAGE : 1;
}

std::int32_t fetchTotalPageNumOfNoteImpl(std::string path) {
    return countItemsWithPrefix(std::move(path), std::string(container::kPageKeyPrefix), -1, "init_datafile failed");
}

std::int32_t countLinkIndexItems(std::string path, std::int32_t incoming) {
    return countItemsWithPrefix(std::move(path), linkPrefix(incoming), 0);
}

std::int32_t countKeywordIndexItems(std::string path) {
    return countItemsWithPrefix(std::move(path), std::string(container::kKeywordKeyPrefix), -1);
}

std::int32_t countTitleIndexItems(std::string path) {
    return countItemsWithPrefix(std::move(path), std::string(container::kTitleKeyPrefix), 0);
}

std::int32_t fetchPageLinkNumImpl(std::string path, std::int32_t page, std::int32_t incoming) {
    // The page digits become part of the prefix, so page 12 with a non-zero incoming counts the
    // keys that begin with "LINKI_0012", whatever follows.
    return countItemsWithPrefix(std::move(path), linkPrefix(incoming) + intToPaddedString(page, NegativeNumber::Keep),
                                0);
}

std::vector<std::int32_t> fetchPagesOfMarkImpl(std::string path) {
    const std::optional<IwFileIndexModule> index = readFooter(std::move(path), "init_datafile error");
    // pagesWithItems fills a vector of int, and the result is built element by element from it,
    // which also holds where int and std::int32_t differ.
    std::vector<int> pages;
    if (index) index->pagesWithItems(pages);
    return {pages.begin(), pages.end()};
}

}  // namespace notecore
