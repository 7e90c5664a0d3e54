#pragma once
// The one pattern of the page edits that change a note in place: the file is opened "rb+", its
// end found, the footer's FILE_FEATURE item pointed at that end, and then the FILE_FEATURE
// block, the edit's own blocks, a complete sorted footer and a tail naming it are appended.
// Nothing in the file is overwritten. It all runs inside an AppendTransaction, so a failure
// before the new tail is flushed, synced and closed cuts the file back to its old end.
//
//     InPlaceEdit edit(path);
//     if (const auto code = edit.begin(index, "fetchModuleIndexSite error")) return code;
//     if (const auto code = edit.writeFileFeature(feature)) return code;
//     ...                                   // blocks at edit.offset() through edit.stream()
//     return edit.finish(index);

#include "IwProcess/IwFileProcess/IwFileData/iw_file_feature.h"
#include "IwProcess/IwFileProcess/IwFileData/iw_file_index_module.h"
#include "IwProcess/IwFileProcess/IwFileOperation/append_transaction.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace notecore {

// Opens the append: 0; 1 not opened; 14 the end not found (after endFailedText).
std::int32_t openAppend(AppendTransaction& append, std::string_view endFailedText);

// The end of every append: the footer, sorted, at the stream's position and the tail naming it,
// then flush, sync and close. 0; 18 after footerFailedText or "writeTailStrToFile error"; 33
// "flushfsyncfclose error".
std::int32_t commitFooterAndTail(AppendTransaction& append, IwFileIndexModule& index,
                                 std::string_view footerFailedText = "writeModuleItemToFile error");

class InPlaceEdit {
public:
    explicit InPlaceEdit(std::string path) : append_(std::move(path)) {}

    // Opens the file, finds its end and points FILE_FEATURE there. 0; 1 not opened, 14 end not
    // found (after endFailedText), 40 no FILE_FEATURE item ("changeModuleSiteForIndexItem
    // error").
    std::int32_t begin(IwFileIndexModule& index, std::string_view endFailedText);

    IwStream& stream() { return append_.stream(); }
    // The position the next block lands at.
    std::int32_t offset();

    // The FILE_FEATURE block at the current position: 0, or 18 ("writeModuleItemToFile error").
    std::int32_t writeFileFeature(const IwFileFeature& feature);
    // commitFooterAndTail.
    std::int32_t finish(IwFileIndexModule& index, std::string_view footerFailedText = "writeModuleItemToFile error") {
        return commitFooterAndTail(append_, index, footerFailedText);
    }

private:
    AppendTransaction append_;
};

}  // namespace notecore
