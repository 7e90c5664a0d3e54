/*
 * Binds the parts through a short-circuit chain; after a refusal, parts already bound stay bound
 * and later ones are untouched.
 */
#include "IwProcess/IwFileProcess/iw_data_file.h"

#include "log/note_log.h"

namespace notecore {

bool IwDataFile::init_datafile(std::string path) {
    if (!add_.init_fileadd(path) || !load_.init_fileload(path) || !change_.init_filechange(path)) {
        NOTE_LOG(ERROR) << "init failed";
        return false;
    }
    initialised_ = true;
    return true;
}

}  // namespace notecore
