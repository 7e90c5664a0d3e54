/*
 * Runs a version-text-only upgrade of a mark in two stages: the check of the mark with its backup,
 * then the header step, which takes the file's lock itself. Each stage ends the run on failure, so
 * the End line is logged only after a verified result.
 */
#include "IwProcess/IwFileProcess/iwdatafile/mark_in_place_step.h"

#include "IwProcess/IwFileProcess/iwdatafile/in_place_header_step.h"
#include "IwProcess/iwprocessglobal/container_format.h"
#include "IwProcess/iwprocessglobal/update_file_check.h"
#include "log/note_log.h"

namespace notecore {

int runMarkInPlaceStep(const MarkInPlaceStep& step, const std::string& path, const std::string& bakPath) {
    NOTE_LOG(INFO) << step.name << " Begin";
    // Any failure code of the check comes out as 35, and the mark has not been opened for writing
    // yet.
    if (updateFileCheck(path.c_str(), bakPath.c_str(), step.sourceVersion) != 0) {
        NOTE_LOG(ERROR) << "updateFileCheck error";
        return 35;
    }
    // appendTail stays false, so the mark keeps its length.
    const InPlaceHeaderStep header{
        .typeWord = container::kMarkTypeWord,
        .targetVersion = step.targetVersion,
        .sourceVersion = step.sourceVersion,
        .openFailureText = "open file failed.errno:",
        .verify = true,
        .closeFailureGives25 = step.closeFailureGives25,
    };
    if (const int result = runInPlaceHeaderStep(header, path); result != 0) return result;
    NOTE_LOG(INFO) << step.name << " End";
    return 0;
}

int updateFileForMark8(IwDataFile& /*dataFile*/, IwCommon& /*common*/, std::string path, std::string bakPath) {
    return runMarkInPlaceStep({.name = "updateFileForMark8",
                               .sourceVersion = "IW_FILE_VER_20210010",
                               .targetVersion = "IW_FILE_VER_20220011"},
                              path, bakPath);
}

}  // namespace notecore
