#pragma once
// The part of a data-file handle through which a file is changed in place (page moves and
// deletions, layer changes).

#include "IwProcess/IwFileProcess/IwFileOperation/iw_file_part.h"

namespace notecore {

class IwFileChange : public IwFilePart {
public:
    // Binds the part; "init_filechange error" for an empty path.
    bool init_filechange(std::string path) { return bind(std::move(path), "init_filechange error"); }
};

}  // namespace notecore
