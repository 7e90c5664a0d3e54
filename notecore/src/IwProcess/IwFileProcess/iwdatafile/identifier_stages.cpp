/*
 * Both stages overwrite the old id in the record held in memory and return 0 on every path.
 */
#include "IwProcess/IwFileProcess/iwdatafile/identifier_stages.h"

#include "IwProcess/iwprocessglobal/file_identifiers.h"

namespace notecore {

std::int32_t giveNewFileId(RewriteRun& run) {
    run.feature.FILE_ID = generateFileId();
    return 0;
}

std::int32_t giveNewPageId(RewriteRun& /*run*/, PageRewrite& page) {
    page.record.setPageId(generatePageId(true));
    return 0;
}

}  // namespace notecore
