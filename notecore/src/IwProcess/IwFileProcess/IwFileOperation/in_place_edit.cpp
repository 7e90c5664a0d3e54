/*
 * Carries out an append to a note in a fixed order: open, repoint FILE_FEATURE, write the blocks,
 * then footer, tail and commit. The two free functions serve any AppendTransaction, and
 * InPlaceEdit adds the FILE_FEATURE handling to them. The index is changed in memory only, until
 * commitFooterAndTail writes it.
 */
#include "IwProcess/IwFileProcess/IwFileOperation/in_place_edit.h"

#include "IwProcess/iwprocessglobal/block_writers.h"
#include "IwProcess/iwprocessglobal/container_format.h"
#include "log/note_log.h"

#include <cstdio>

namespace notecore {

std::int32_t openAppend(AppendTransaction& append, std::string_view endFailedText) {
    switch (append.open()) {
        case AppendOpen::Opened: return 0;
        case AppendOpen::OpenFailed: return 1;
        case AppendOpen::TailFailed: break;
    }
    NOTE_LOG(ERROR) << endFailedText;
    return 14;
}

std::int32_t commitFooterAndTail(AppendTransaction& append, IwFileIndexModule& index,
                                 std::string_view footerFailedText) {
    IwStream& stream = append.stream();
    // Taken before the index is written, because the tail has to name the footer's first byte and
    // the write moves the stream on.
    const auto footer = stream ? static_cast<std::int32_t>(std::ftell(stream.get())) : 0;
    if (!writeIndexToFile(stream, index, ItemOrder::FooterOrder)) {
        NOTE_LOG(ERROR) << footerFailedText;
        return 18;
    }
    if (!writeTailStrToFile(stream, footer)) {
        NOTE_LOG(ERROR) << "writeTailStrToFile error";
        return 18;
    }
    // Commit comes last: each return above leaves the transaction uncommitted, and the file goes
    // back to its old end.
    if (!append.commit()) {
        NOTE_LOG(ERROR) << "flushfsyncfclose error";
        return 33;
    }
    return 0;
}

std::int32_t InPlaceEdit::begin(IwFileIndexModule& index, std::string_view endFailedText) {
    if (const std::int32_t code = openAppend(append_, endFailedText)) return code;
    // FILE_FEATURE is pointed at the old end of the file, so writeFileFeature must write the first
    // block after begin.
    const auto end = static_cast<std::int32_t>(append_.startOffset());
    if (index.changeModuleSiteForIndexItem(std::string(container::kFileFeatureKey), end) != 0) {
        NOTE_LOG(ERROR) << "changeModuleSiteForIndexItem error";
        return 40;
    }
    return 0;
}

std::int32_t InPlaceEdit::offset() {
    return stream() ? static_cast<std::int32_t>(std::ftell(stream().get())) : 0;
}

std::int32_t InPlaceEdit::writeFileFeature(const IwFileFeature& feature) {
    ItemList items;
    fileFeatureToItems(feature, items);
    if (writeModuleItemToFile(stream(), items, ItemOrder::AsGiven)) return 0;
    NOTE_LOG(ERROR) << "writeModuleItemToFile error";
    return 18;
}

}  // namespace notecore
