#pragma once
// Every C export of libnotecore.so by name. The load test resolves each of them from the built
// library; a new export joins this list.

#include <array>

namespace notecore::test {

inline constexpr std::array kExportNames = std::to_array<const char*>({
    // Context, set-up and utilities.
    "createInkWardenNote", "freeCommon", "initNoteProcess", "markInitProcess", "changeDirtyFlag",
    "changeDrawVersion", "changeRecognStatus", "screenRotation", "stopFileUpdate", "setLayersSaveFlagFalse",
    "initLocale", "logInitNative", "InitHostApiDL", "callHost", "setLinkCallback", "sum", "sum_long_running",
    // File and page queries.
    "fetchFileId", "fetchFileIdAsync", "fetchFileRecognLanguage", "fetchFileRecognType", "fetchFinalyOperatePage",
    "fetchPageId", "getFileCreateDevice", "getNoteVersion", "host_fetchTotalPageNumOfNote", "fetchPagesOfMark",
    "fetchFileDirtyPages", "resetFileDirtyPages", "fetchPageOrientation", "fetchPagesOrientation",
    "loadNotePageOrientationForPC", "fetchPagenumByPageid", "loadHighlightinfo",
    // Titles, keywords, links and five-star pages.
    "loadNoteTitleList", "loadNoteKeywordList", "fetchPageLinkNum", "loadPageLinkInfo", "getExternalLinkInfo",
    "getExternalLinkInfoForExport", "loadNoteLinkOListForExport", "searchFiveStars",
    // Recognition data.
    "fetchPageRecognLanguage", "fetchPageRecognStatus", "fetchPageRecognText", "getRecognDataPointerEventWithFile",
    "getFilePageTextboxInfo", "writeTrails",
    // Pictures.
    "fetchFileCover", "generateThumbnails", "generateNoteThumnailForPC", "generateMarkThumbnails",
    "loadNotePageBitmapForPC", "loadMarkPageBitmapForPC", "loadMarkPageWithColorPngForPC",
    "generateNoteTitlePngForPC", "generatePageTitlePng", "bitmapSaveAsPng",
    // Page backgrounds and layer information.
    "getStyle", "getStyleBySystem", "getStyleBySystemAsFile", "getSystemStyle", "getUserStyle", "compareStyles",
    "fetchPageStyle", "fetchPageStyleMD5", "IsNeedDrawTitleShadow", "fetchPageLayerinfo", "setPageLayerinfo",
    "setPageLayerinfoandseq",
    // File copy, backup, check and the landscape rewrite of marks.
    "syncFile", "host_syncFile", "generateBackupfileBySrcfile", "defragFile", "updateCheck", "verifyFileUseful",
    "checkIfNeedGenerateHorizontalMarkPage", "generateHorizontalMarkPage",
    // Upgrades.
    "updateNoteFile", "updateMarkFile", "updateNoteFileAsync",
    // Free functions of the result records.
    "freeCNoteImage", "freeCNoteImageList", "freeNoteImagePtr", "freeTextBoxInfo", "freeTextBoxInfoList",
    "freeTrails", "freeTrailsList",
    // Page images.
    "preLoadNotePage", "loadNoteRLEData",
    // Page edits.
    "copyNotePage", "movePage", "removePage", "operateNotePagesCrossFile",
    // Editing context and mark data.
    "loadCurrentLayers", "loadNoteDataByLayer", "loadBuffDataByLayer", "loadMarkData", "loadMarkDataWithColor",
    "checkMarkPageEmpty", "isNeedSaveFile", "loadNoteDataFromFile", "saveCurrentLayers",
});

}  // namespace notecore::test
