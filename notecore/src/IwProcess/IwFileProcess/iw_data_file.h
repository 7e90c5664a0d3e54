#pragma once
// The data-file handle: the three parts through which one operation appends to, reads and
// changes one file, all bound to the same path. A handle is a local of one operation; it never
// holds an open file.

#include "IwProcess/IwFileProcess/IwFileOperation/iw_file_add.h"
#include "IwProcess/IwFileProcess/IwFileOperation/iw_file_change.h"
#include "IwProcess/IwFileProcess/IwFileOperation/iw_file_load.h"

#include <string>

namespace notecore {

class IwDataFile {
public:
    // Binds the add, load and change parts in that order, stopping at the first refusal
    // ("init failed"); the init flag is set only when all three bound.
    bool init_datafile(std::string path);
    bool isInitialised() const { return initialised_; }

    IwFileAdd& fileAdd() { return add_; }
    IwFileLoad& fileLoad() { return load_; }
    IwFileChange& fileChange() { return change_; }

private:
    bool initialised_ = false;
    IwFileAdd add_;
    IwFileLoad load_;
    IwFileChange change_;
};

}  // namespace notecore
