/*
 * Upgrades a note or mark through the header step with an appended tail and no check of the closed
 * file. The header step takes the lock itself, and kinds 0 and 2 alike write the note type word.
 */
#include "IwProcess/IwFileProcess/iwdatafile/note_and_mark_step9.h"

#include "IwProcess/IwFileProcess/iwdatafile/in_place_header_step.h"
#include "IwProcess/iwprocessglobal/container_format.h"

namespace notecore {

int updateNoteAndMark9(IwDataFile& /*dataFile*/, std::string path, int kind) {
    const InPlaceHeaderStep step{
        .typeWord = kind == 1 ? container::kMarkTypeWord : container::kNoteTypeWord,
        .targetVersion = "IW_FILE_VER_20220013",
        .sourceVersion = "IW_FILE_VER_20220012",
        .openFailureText = "file open failed-----errno:",
        .openFailureLabel = log::ErrmsgLabel::Plain,
        .appendTail = true,
    };
    return runInPlaceHeaderStep(step, path);
}

}  // namespace notecore
