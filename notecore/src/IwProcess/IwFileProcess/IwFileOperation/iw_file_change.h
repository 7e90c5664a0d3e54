#pragma once
// The part of a data-file handle through which a file is changed in place (page moves and
// deletions, layer changes). Every change appends through an AppendTransaction: new blocks, a
// complete new footer and a tail naming it go after the old end, and a failure before the new
// tail is on the device cuts the file back to its old end.

#include "IwProcess/IwFileProcess/IwFileData/iw_file_index_module.h"
#include "IwProcess/IwFileProcess/IwFileData/iw_page_feature_module.h"
#include "IwProcess/IwFileProcess/IwFileOperation/iw_file_part.h"

#include <cstdint>

namespace notecore {

class IwFileChange : public IwFilePart {
public:
    // Binds the part; "init_filechange error" for an empty path.
    bool init_filechange(std::string path) { return bind(std::move(path), "init_filechange error"); }

    // Stores the page record as the page's new block: the block, then the footer with the page's
    // PAGE item naming it, then the tail. Codes: 0; 12 not bound, 30 file not loadable, 14 footer
    // not read, 6 no PAGE item of the page, 1 open for writing failed, 17 tail check failed,
    // 18 a write failed (also an item the block writer refuses), 33 flush, sync or close failed.
    // Every failure leaves the file's bytes as they were.
    std::int32_t changePageFeature(const IwPageFeature& page, int pageNumber);
    // The same with the footer the caller read from this file.
    std::int32_t changePageFeature(const IwPageFeature& page, const IwFileIndexModule& index, int pageNumber);
};

}  // namespace notecore
