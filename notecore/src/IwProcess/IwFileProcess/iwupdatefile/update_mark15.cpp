/*
 * Describes the mark upgrade as data, a list of stages for the file and one for each page, and
 * hands it to runRewriteStep. Two small stages of its own sit among the shared ones, and the page
 * preparation comes from mark15_page.h. The order of the lists matters, since stages pass their
 * results on through the run and the page record.
 */
#include "IwProcess/IwFileProcess/iwupdatefile/update_mark15.h"

#include "IwProcess/IwFileProcess/iwdatafile/rewrite_stages.h"
#include "IwProcess/IwFileProcess/iwupdatefile/mark15_page.h"
#include "log/note_log.h"

namespace notecore {
namespace {

std::int32_t logHeaderWritten(RewriteRun& /*run*/) {
    NOTE_LOG(INFO) << "##### write header";
    return 0;
}

// A 20230015 mark asks for its landscape pages.
std::int32_t askForLandscapePages(RewriteRun& run) {
    // Listed after readFileFeature and before writeFileFeature, so the value is set on the feature
    // already read and is in place when it is written.
    run.feature.HORIZONTAL_CHECK = 1;
    return 0;
}

}  // namespace

// prepareMark15Page stands after copyBitmapLayers and before writePageBlock, because it changes
// the page record that the block is written from.
RewriteStep updateMark15Step() {
    return RewriteStep{
        .number = 15,
        .name = "updateMark",
        .targetVersion = "IW_FILE_VER_20230015",
        .readPage = [](IwFileLoad& load, IwPageFeature& page,
                       int pageNumber) { return load.fetchPageFeature(page, pageNumber, PageFeatureMask::allButStrokes()); },
        .fiveStars = FiveStarRule::AsRead,
        .sourceVersion = "IW_FILE_VER_20230014",
        .clearsStopAtPage = true,
        .typeWord = "mark",
        .copiedLayers = 1,
        .pageNumbersFromKeys = true,
        .seeksEndAfterFooter = true,
        .logsRenamePaths = true,
        .stages = {beginStep, checkBeforeRewrite, bindNote, readOldIndex, readFileFeature, createSibling, writeHeader,
                   logHeaderWritten, addDirtyItem, askForLandscapePages, writeFileFeature, copyPdfStyleList,
                   writeKeywordList, rewritePages, writeFooterAndTail, closeSibling, verifySibling, replaceNote,
                   finishStep},
        .pageStages = {readPageAndStrokes, copyBitmapLayers, prepareMark15Page, writeStrokes, writePageBlock},
    };
}

std::int32_t updateMark15(IwDataFile& dataFile, IwCommon& common, std::string path, std::string bakPath) {
    return runRewriteStep(updateMark15Step(), dataFile, common, std::move(path), std::move(bakPath));
}

}  // namespace notecore
