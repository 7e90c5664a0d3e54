/*
 * Binds a part to a path; both checks come before either field is written, so a refused path
 * cannot disturb an earlier binding.
 */
#include "IwProcess/IwFileProcess/IwFileOperation/iw_file_part.h"

#include "adapter/wfile.h"
#include "log/note_log.h"

namespace notecore {

bool IwFilePart::bind(std::string path, std::string_view emptyMessage) {
    if (path.empty()) {
        NOTE_LOG(ERROR) << emptyMessage;
        return false;
    }
    if (wfileAccess(path.c_str(), 0) != 0) {
        NOTE_LOG(ERROR) << "init_fileload error, strPath not exist";
        return false;
    }
    path_ = std::move(path);
    ready_ = true;
    return true;
}

}  // namespace notecore
