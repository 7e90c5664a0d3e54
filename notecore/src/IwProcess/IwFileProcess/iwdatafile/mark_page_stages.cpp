/*
 * Both page stages return 0 in every case; dropping FIVESTAR means emptying the page record's
 * entries and the rewrite's own list together.
 */
#include "IwProcess/IwFileProcess/iwdatafile/mark_page_stages.h"

#include "log/note_log.h"

namespace notecore {

std::int32_t dropFiveStarEntries(RewriteRun& /*run*/, PageRewrite& page) {
    page.record.m_fivestar.clear();
    page.fiveStars.clear();
    return 0;
}

std::int32_t logPageWithoutMainLayer(RewriteRun& /*run*/, PageRewrite& page) {
    if (page.record.m_mainlayer == 0) NOTE_LOG(INFO) << "page has no mainlayer";
    return 0;
}

}  // namespace notecore
