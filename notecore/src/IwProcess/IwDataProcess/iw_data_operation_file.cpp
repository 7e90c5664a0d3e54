#include "IwProcess/IwDataProcess/iw_data_operation_file.h"

#include "IwProcess/IwFileProcess/iw_data_file.h"
#include "IwProcess/iwprocessglobal/container_format.h"
#include "log/note_log.h"

namespace notecore {
namespace {

std::int32_t countItemsWithPrefix(std::string path, std::string_view prefix, std::int32_t failure) {
    IwDataFile file;
    if (!file.init_datafile(std::move(path))) {
        NOTE_LOG(ERROR) << "init_datafile error";
        return failure;
    }
    IwFileIndexModule index;
    if (file.fileLoad().fetchIndex(index) != 0) {
        NOTE_LOG(ERROR) << "fetchIndex error";
        return failure;
    }
    return index.countIndexItemsByPrefix(std::string(prefix));
}

}  // namespace

std::int32_t countLinkIndexItems(std::string path, std::int32_t incoming) {
    return countItemsWithPrefix(std::move(path), incoming != 0 ? container::kLinkInKeyPrefix : container::kLinkOutKeyPrefix,
                                0);
}

std::int32_t countKeywordIndexItems(std::string path) {
    return countItemsWithPrefix(std::move(path), container::kKeywordKeyPrefix, -1);
}

std::int32_t countTitleIndexItems(std::string path) {
    return countItemsWithPrefix(std::move(path), container::kTitleKeyPrefix, 0);
}

}  // namespace notecore
