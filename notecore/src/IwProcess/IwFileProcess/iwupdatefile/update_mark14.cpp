/*
 * Passes both paths and a fixed description of the step, its name with the source and target
 * versions, to runMarkInPlaceStep and returns that function's code unchanged.
 */
#include "IwProcess/IwFileProcess/iwupdatefile/update_mark14.h"

#include "IwProcess/IwFileProcess/iwdatafile/mark_in_place_step.h"

namespace notecore {

int updateMark14(IwDataFile& /*dataFile*/, std::string path, std::string bakPath) {
    return runMarkInPlaceStep({.name = "updateMark14",
                               .sourceVersion = "IW_FILE_VER_20220013",
                               .targetVersion = "IW_FILE_VER_20230014",
                               .closeFailureGives25 = false},
                              path, bakPath);
}

}  // namespace notecore
