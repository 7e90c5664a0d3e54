/*
 * Forwards typed calls to the exports of the note library on behalf of one thread. A public method
 * hands its LibrarySymbol member and its arguments to call(), which resolves the symbol against
 * library_ and invokes the result. Methods whose export works on the note context append context()
 * as the last argument, so setContext must have run on the same thread before them. Results travel
 * back exactly as the library gave them: the callers copy them into owned values and release the
 * memory, with free() or with one of the release exports handed out here.
 */
#pragma once
// NoteFFIBindings: one thread's door to libnotecore.so. The library is opened by absolute path
// in nativeLibraryFolder() the first time the thread uses it, and initLocale runs right after;
// each export is looked up the first time its method runs on the thread and then kept. Export
// types are those of notecore.h (the header is included, the library never linked), so a call
// through a mistyped pointer cannot compile. The note context (an opaque handle of the
// library) is the thread's too; it is never released, and creating another replaces it.
//
// Methods take and return the library's own C types; note_ffi.h wraps them for callers.
// Failures: NativeLibraryError for a library or export that cannot be had, and
// NoteContextUnsetError, before the library is called, from methods that pass the context.

#include "native_library/thread_library.h"

#include <notecore/notecore.h>

#include <cstdint>
#include <optional>
#include <type_traits>

namespace iw {

// Holds the open library, the resolved symbols and the context of one thread. The members carry no
// lock, so a reference obtained from current() belongs on the thread that asked for it. Adding an
// export takes a LibrarySymbol member with the header's type and the exported name, plus a method
// that passes it to call().
class NoteFFIBindings {
public:
    static constexpr const char* kLibraryFileName = "libnotecore.so";

    // The calling thread's bindings, with the library open (throws NativeLibraryError when it
    // cannot be opened; the next call tries again).
    static NoteFFIBindings& current();

    // Tells whether a context was set, not whether its value is usable: a stored 0 counts as a
    // context too.
    bool hasContext() const noexcept { return context_.has_value(); }
    // The context; NoteContextUnsetError when this thread has created none.
    std::int64_t context() const;
    // For wrappers that check the context before they ask the library anything.
    void requireContext() const { context(); }
    // Stores the handle unchecked and drops the previous one without telling the library.
    void setContext(std::int64_t context) noexcept { context_ = context; }

    // The pointer is untyped, so the header's types do not check what it points to. note_ffi.h
    // gives 0 as success.
    std::int32_t InitHostApiDL(void* data) { return call(InitHostApiDL_, data); }
    const char* initLocale() { return call(initLocale_); }
    // Returns the new handle without storing it. The caller passes it to setContext before using
    // methods such as initNoteProcess, which read the stored value.
    std::int64_t createInkWardenNote() { return call(createInkWardenNote_); }
    // context() is evaluated while the arguments are built, before call() looks up the export. On
    // a thread without a context the error is therefore NoteContextUnsetError, even if the export
    // is absent too. The same holds for the other methods that pass context().
    void initNoteProcess(std::int32_t machineType) { call(initNoteProcess_, machineType, context()); }
    void markInitProcess(std::int32_t machineType) { call(markInitProcess_, machineType, context()); }
    void changeDirtyFlag(bool flag) { call(changeDirtyFlag_, flag, context()); }
    // Both callbacks are handed over together and tied to the current context, so this comes after
    // setContext and has to be repeated for a replacement context.
    void setLinkCallback(MeasureTextCallback measure, TextImageCallback textImage) {
        call(setLinkCallback_, measure, textImage, context());
    }
    // Returns before there is an answer; the file id arrives at the port, sent from a thread of
    // the library. InitHostApiDL must have succeeded in the process first, or no reply comes. That
    // is not checked here: the fetchFileId wrapper does it and throws NoteHostApiUnsetError.
    void fetchFileIdAsync(std::int64_t port, const char* path) { call(fetchFileIdAsync_, port, path); }

    std::int32_t getFileCreateDevice(const char* path) { return call(getFileCreateDevice_, path); }
    // As with the other char* results, nothing is freed here. takeText copies such a text, turns
    // null into "" and frees it.
    char* getNoteVersion(const char* path) { return call(getNoteVersion_, path); }
    std::int32_t updateCheck(const char* path) { return call(updateCheck_, path); }
    bool verifyFileUseful(const char* path) { return call(verifyFileUseful_, path); }
    // The export has a host_ prefix that the method drops, so a failed lookup names
    // host_fetchTotalPageNumOfNote.
    std::int32_t fetchTotalPageNumOfNote(const char* path) { return call(host_fetchTotalPageNumOfNote_, path); }
    // The IntArray struct is passed by value but its elements are not copied here, so the caller's
    // array must stay alive until the call returns. An empty list is answered by the wrapper
    // without coming this far.
    PageOriInfoList fetchPagesOrientation(const char* path, IntArray pages) {
        return call(fetchPagesOrientation_, path, pages);
    }
    char* fetchPageStyle(const char* path, std::int32_t page) { return call(fetchPageStyle_, path, page); }
    char* fetchPageStyleMD5(const char* path, std::int32_t page) { return call(fetchPageStyleMD5_, path, page); }
    bool compareStyles(const char* path, std::int32_t first, std::int32_t second) {
        return call(compareStyles_, path, first, second);
    }
    // The image is released with freeCNoteImage, which the caller resolves before this call. The
    // scale is a float, so the double taken by getStyleBySystem is narrowed on the way.
    CNoteImage getStyle(const char* path, std::int32_t page, float scale) {
        return call(getStyle_, path, page, scale, context());
    }
    // Unlike getStyle this passes no context, and its result has a release export of its own,
    // freeCNoteImageList.
    CNoteImageList preLoadNotePage(const char* path, std::int32_t page, float scale, std::int32_t flag) {
        return call(preLoadNotePage_, path, page, scale, flag);
    }
    // No context is passed here, yet note_ffi.h promises NoteContextUnsetError for its wrapper,
    // which therefore has to call requireContext() itself.
    char* fetchPageLayerinfo(const char* path, std::int32_t page) { return call(fetchPageLayerinfo_, path, page); }
    // Here pngPath precedes the size, whereas loadMarkPageWithColorPngForPC takes it last. Width
    // and height share one type, so swapping them still compiles.
    bool generateNoteThumnailForPC(const char* path, std::int32_t page, const char* pngPath, std::int32_t width,
                                   std::int32_t height) {
        return call(generateNoteThumnailForPC_, path, page, pngPath, width, height, context());
    }
    // The coverPath in the result is heap memory to free only when success is set; otherwise it is
    // the library's own empty text. takeCoverResult follows this rule.
    CoverResult fetchFileCover(const char* path, std::int32_t page, const char* coverFolder, std::int32_t width,
                               std::int32_t height, std::int32_t flagType, bool recover) {
        return call(fetchFileCover_, path, page, coverFolder, width, height, flagType, recover, context());
    }
    bool checkMarkPageEmpty(const char* markPath, std::int32_t page) { return call(checkMarkPageEmpty_, markPath, page); }
    // The array has no release export: takeIntArray copies it and frees it when the count is above
    // 0.
    IntArray fetchPagesOfMark(const char* markPath) { return call(fetchPagesOfMark_, markPath); }
    bool loadMarkPageWithColorPngForPC(const char* markPath, std::int32_t page, std::int32_t colour, std::int32_t width,
                                       std::int32_t height, const char* pngPath) {
        return call(loadMarkPageWithColorPngForPC_, markPath, page, colour, width, height, pngPath);
    }
    void changeDrawVersion(std::int32_t version) { call(changeDrawVersion_, version, context()); }
    void stopFileUpdate() { call(stopFileUpdate_, context()); }
    std::int32_t fetchFileRecognType(const char* path) { return call(fetchFileRecognType_, path); }
    void changeRecognStatus(bool flag) { call(changeRecognStatus_, flag, context()); }

    // Recognition data.
    char* fetchPageId(const char* path, std::int32_t page) { return call(fetchPageId_, path, page); }
    // The page is looked up by id first and by number second, so both are passed. A failure comes
    // back as -1, not as an exception.
    std::int32_t fetchPageRecognStatus(const char* path, const char* pageId, std::int32_t page) {
        return call(fetchPageRecognStatus_, path, pageId, page);
    }
    char* fetchPageRecognText(const char* path, const char* pageId, std::int32_t page) {
        return call(fetchPageRecognText_, path, pageId, page);
    }
    char* fetchFileRecognLanguage(const char* path) { return call(fetchFileRecognLanguage_, path); }
    // Released with freeTextBoxInfoList, resolved beforehand. readTextBoxes merely copies, so
    // calling it does not end the caller's duty to release.
    TextBoxList getFilePageTextboxInfo(const char* path, std::int32_t page) {
        return call(getFilePageTextboxInfo_, path, page);
    }
    bool IsNeedDrawTitleShadow(const char* path, std::int32_t page) { return call(IsNeedDrawTitleShadow_, path, page); }
    // The strokes are released with freeTrailsList on every path, including those where a later
    // step of the recognition fails.
    GetTrailsList getRecognDataPointerEventWithFile(const char* path, std::int32_t page, bool reduce) {
        return call(getRecognDataPointerEventWithFile_, path, page, reduce);
    }

    // Catalog, links and page lookups.
    CKeywordList loadNoteKeywordList(const char* path) { return call(loadNoteKeywordList_, path); }
    TitleList loadNoteTitleList(const char* path) { return call(loadNoteTitleList_, path); }
    bool generateNoteTitlePngForPC(const char* path, std::int32_t number, const char* pngPath) {
        return call(generateNoteTitlePngForPC_, path, number, pngPath);
    }
    // Answers with the same record type as fetchPagesOrientation, so takePageOriInfoList can read
    // and free both.
    PageOriInfoList searchFiveStars(const char* path) { return call(searchFiveStars_, path); }
    // One link by value rather than a list. Its texts still belong to the caller, and takeLinkInfo
    // copies and frees them.
    CLinkInfo loadPageLinkInfo(const char* path, std::int32_t page, std::int32_t number, std::int32_t direction) {
        return call(loadPageLinkInfo_, path, page, number, direction);
    }
    std::int32_t fetchPageLinkNum(const char* path, std::int32_t page, std::int32_t direction) {
        return call(fetchPageLinkNum_, path, page, direction);
    }
    ExternalLinkList getExternalLinkInfo(const char* path, std::int32_t page) {
        return call(getExternalLinkInfo_, path, page);
    }
    // Needs the context, unlike the neighbouring lookups. The result is 0 when no page is found,
    // which cannot be mistaken for a page because pages count from 1.
    std::int32_t fetchPagenumByPageid(const char* path, const char* pageId, std::int32_t page) {
        return call(fetchPagenumByPageid_, path, pageId, page, context());
    }
    ExternalLinkList getExternalLinkInfoForExport(const char* path, IntArray pages) {
        return call(getExternalLinkInfoForExport_, path, pages);
    }
    // Takes the pages as pointer and count, where getExternalLinkInfoForExport takes an IntArray.
    // The count must match the elements behind the pointer, as nothing here compares them.
    LinkeList loadNoteLinkOListForExport(const char* path, const std::int32_t* pages, std::int32_t count) {
        return call(loadNoteLinkOListForExport_, path, pages, count);
    }
    char* loadHighlightinfo(const char* path) { return call(loadHighlightinfo_, path); }
    bool checkIfNeedGenerateHorizontalMarkPage(const char* markPath) {
        return call(checkIfNeedGenerateHorizontalMarkPage_, markPath);
    }

    // Page edits. The library's copy takes no context, yet it edits with the thread's note
    // state: callers check for one first.
    bool copyNotePage(const char* source, std::int32_t page, const char* destination, std::int32_t destinationPage) {
        return call(copyNotePage_, source, page, destination, destinationPage);
    }
    // Both positions count from 1, so callers holding list indexes add one first.
    bool movePage(const char* path, std::int32_t from, std::int32_t to) { return call(movePage_, path, from, to); }
    bool removePage(const char* path, std::int32_t page) { return call(removePage_, path, page); }
    // The source comes first and the file to write second, the same order as in syncFile. Both are
    // plain char pointers, so a swap compiles.
    bool generateBackupfileBySrcfile(const char* source, const char* backup) {
        return call(generateBackupfileBySrcfile_, source, backup);
    }
    bool syncFile(const char* source, const char* destination) { return call(syncFile_, source, destination); }
    void resetFileDirtyPages(const char* path) { call(resetFileDirtyPages_, path, context()); }
    // With operation 1 the pages move and keep their ids; with 0 they are copied and get new ones.
    // The elements of pages are borrowed for the duration of the call.
    bool operateNotePagesCrossFile(const char* source, IntArray pages, const char* destination, std::int32_t page,
                                   const char* firstText, const char* secondText, std::int32_t operation) {
        return call(operateNotePagesCrossFile_, source, pages, destination, page, firstText, secondText, operation,
                    context());
    }

    // The release exports, looked up before the call whose result they release, so that a
    // library without them leaks nothing.
    decltype(&::freeCNoteImage) freeCNoteImage() { return freeCNoteImage_.resolve(library_); }
    // Returns the function pointer and releases nothing by itself. A missing export throws here,
    // while there is no result to lose yet; the caller invokes the pointer once it has copied the
    // list.
    decltype(&::freeCNoteImageList) freeCNoteImageList() { return freeCNoteImageList_.resolve(library_); }
    decltype(&::freeTextBoxInfoList) freeTextBoxInfoList() { return freeTextBoxInfoList_.resolve(library_); }
    decltype(&::freeTrailsList) freeTrailsList() { return freeTrailsList_.resolve(library_); }

private:
    NoteFFIBindings();

    // Function comes from the symbol, hence from notecore.h, and the arguments are converted to
    // its parameter types at the call. Arguments that do not fit leave invoke_result_t without a
    // type, so the method fails to compile. Void exports pass through the same return statement.
    template <typename Function, typename... Arguments>
    std::invoke_result_t<Function, Arguments...> call(LibrarySymbol<Function>& symbol, Arguments... arguments) {
        // The lookup comes before the invocation: if the export is missing, NativeLibraryError
        // leaves here with the library untouched. Later calls reuse the kept address.
        return symbol.resolve(library_)(arguments...);
    }

    // Declared ahead of the symbols so that it is constructed before them and destroyed after
    // them; the addresses they keep point into this library.
    ThreadLibrary library_;
    // Empty until setContext. An optional keeps "no context" apart from every possible handle
    // value, 0 included.
    std::optional<std::int64_t> context_;

    // The type comes from the header and the text is the name to look up, so both must name the
    // same export: the compiler checks the first but not the second. The leading :: selects the C
    // function, since the plain name would find the class's own method. decltype does not evaluate
    // its operand, so no link-time reference arises.
    LibrarySymbol<decltype(&::InitHostApiDL)> InitHostApiDL_{"InitHostApiDL"};
    LibrarySymbol<decltype(&::initLocale)> initLocale_{"initLocale"};
    LibrarySymbol<decltype(&::createInkWardenNote)> createInkWardenNote_{"createInkWardenNote"};
    LibrarySymbol<decltype(&::initNoteProcess)> initNoteProcess_{"initNoteProcess"};
    LibrarySymbol<decltype(&::markInitProcess)> markInitProcess_{"markInitProcess"};
    LibrarySymbol<decltype(&::changeDirtyFlag)> changeDirtyFlag_{"changeDirtyFlag"};
    LibrarySymbol<decltype(&::setLinkCallback)> setLinkCallback_{"setLinkCallback"};
    LibrarySymbol<decltype(&::fetchFileIdAsync)> fetchFileIdAsync_{"fetchFileIdAsync"};
    LibrarySymbol<decltype(&::getFileCreateDevice)> getFileCreateDevice_{"getFileCreateDevice"};
    LibrarySymbol<decltype(&::getNoteVersion)> getNoteVersion_{"getNoteVersion"};
    LibrarySymbol<decltype(&::updateCheck)> updateCheck_{"updateCheck"};
    LibrarySymbol<decltype(&::verifyFileUseful)> verifyFileUseful_{"verifyFileUseful"};
    // Member, type and text all carry the export's host_ prefix; just the public method leaves it
    // out.
    LibrarySymbol<decltype(&::host_fetchTotalPageNumOfNote)> host_fetchTotalPageNumOfNote_{"host_fetchTotalPageNumOfNote"};
    LibrarySymbol<decltype(&::fetchPagesOrientation)> fetchPagesOrientation_{"fetchPagesOrientation"};
    LibrarySymbol<decltype(&::fetchPageStyle)> fetchPageStyle_{"fetchPageStyle"};
    LibrarySymbol<decltype(&::fetchPageStyleMD5)> fetchPageStyleMD5_{"fetchPageStyleMD5"};
    LibrarySymbol<decltype(&::compareStyles)> compareStyles_{"compareStyles"};
    LibrarySymbol<decltype(&::getStyle)> getStyle_{"getStyle"};
    LibrarySymbol<decltype(&::preLoadNotePage)> preLoadNotePage_{"preLoadNotePage"};
    LibrarySymbol<decltype(&::fetchPageLayerinfo)> fetchPageLayerinfo_{"fetchPageLayerinfo"};
    LibrarySymbol<decltype(&::generateNoteThumnailForPC)> generateNoteThumnailForPC_{"generateNoteThumnailForPC"};
    LibrarySymbol<decltype(&::fetchFileCover)> fetchFileCover_{"fetchFileCover"};
    LibrarySymbol<decltype(&::checkMarkPageEmpty)> checkMarkPageEmpty_{"checkMarkPageEmpty"};
    LibrarySymbol<decltype(&::fetchPagesOfMark)> fetchPagesOfMark_{"fetchPagesOfMark"};
    LibrarySymbol<decltype(&::loadMarkPageWithColorPngForPC)> loadMarkPageWithColorPngForPC_{"loadMarkPageWithColorPngForPC"};
    LibrarySymbol<decltype(&::changeDrawVersion)> changeDrawVersion_{"changeDrawVersion"};
    LibrarySymbol<decltype(&::stopFileUpdate)> stopFileUpdate_{"stopFileUpdate"};
    LibrarySymbol<decltype(&::fetchFileRecognType)> fetchFileRecognType_{"fetchFileRecognType"};
    LibrarySymbol<decltype(&::changeRecognStatus)> changeRecognStatus_{"changeRecognStatus"};
    // This symbol and the other release exports are resolved through their accessors instead of
    // call(), because callers need the pointer before the data exists.
    LibrarySymbol<decltype(&::freeCNoteImage)> freeCNoteImage_{"freeCNoteImage"};
    LibrarySymbol<decltype(&::freeCNoteImageList)> freeCNoteImageList_{"freeCNoteImageList"};
    LibrarySymbol<decltype(&::fetchPageId)> fetchPageId_{"fetchPageId"};
    LibrarySymbol<decltype(&::fetchPageRecognStatus)> fetchPageRecognStatus_{"fetchPageRecognStatus"};
    LibrarySymbol<decltype(&::fetchPageRecognText)> fetchPageRecognText_{"fetchPageRecognText"};
    LibrarySymbol<decltype(&::fetchFileRecognLanguage)> fetchFileRecognLanguage_{"fetchFileRecognLanguage"};
    LibrarySymbol<decltype(&::getFilePageTextboxInfo)> getFilePageTextboxInfo_{"getFilePageTextboxInfo"};
    LibrarySymbol<decltype(&::IsNeedDrawTitleShadow)> IsNeedDrawTitleShadow_{"IsNeedDrawTitleShadow"};
    LibrarySymbol<decltype(&::getRecognDataPointerEventWithFile)> getRecognDataPointerEventWithFile_{"getRecognDataPointerEventWithFile"};
    LibrarySymbol<decltype(&::loadNoteKeywordList)> loadNoteKeywordList_{"loadNoteKeywordList"};
    LibrarySymbol<decltype(&::loadNoteTitleList)> loadNoteTitleList_{"loadNoteTitleList"};
    LibrarySymbol<decltype(&::generateNoteTitlePngForPC)> generateNoteTitlePngForPC_{"generateNoteTitlePngForPC"};
    LibrarySymbol<decltype(&::searchFiveStars)> searchFiveStars_{"searchFiveStars"};
    LibrarySymbol<decltype(&::loadPageLinkInfo)> loadPageLinkInfo_{"loadPageLinkInfo"};
    LibrarySymbol<decltype(&::fetchPageLinkNum)> fetchPageLinkNum_{"fetchPageLinkNum"};
    LibrarySymbol<decltype(&::getExternalLinkInfo)> getExternalLinkInfo_{"getExternalLinkInfo"};
    LibrarySymbol<decltype(&::fetchPagenumByPageid)> fetchPagenumByPageid_{"fetchPagenumByPageid"};
    LibrarySymbol<decltype(&::getExternalLinkInfoForExport)> getExternalLinkInfoForExport_{"getExternalLinkInfoForExport"};
    LibrarySymbol<decltype(&::loadNoteLinkOListForExport)> loadNoteLinkOListForExport_{"loadNoteLinkOListForExport"};
    LibrarySymbol<decltype(&::loadHighlightinfo)> loadHighlightinfo_{"loadHighlightinfo"};
    LibrarySymbol<decltype(&::checkIfNeedGenerateHorizontalMarkPage)> checkIfNeedGenerateHorizontalMarkPage_{"checkIfNeedGenerateHorizontalMarkPage"};
    // The export's type has no context parameter, so the compiler cannot remind a caller that a
    // context is needed; requireContext() has to come first.
    LibrarySymbol<decltype(&::copyNotePage)> copyNotePage_{"copyNotePage"};
    LibrarySymbol<decltype(&::movePage)> movePage_{"movePage"};
    LibrarySymbol<decltype(&::removePage)> removePage_{"removePage"};
    LibrarySymbol<decltype(&::generateBackupfileBySrcfile)> generateBackupfileBySrcfile_{"generateBackupfileBySrcfile"};
    LibrarySymbol<decltype(&::syncFile)> syncFile_{"syncFile"};
    LibrarySymbol<decltype(&::resetFileDirtyPages)> resetFileDirtyPages_{"resetFileDirtyPages"};
    LibrarySymbol<decltype(&::operateNotePagesCrossFile)> operateNotePagesCrossFile_{"operateNotePagesCrossFile"};
    // Pairs with getFilePageTextboxInfo_, as freeTrailsList_ below pairs with
    // getRecognDataPointerEventWithFile_.
    LibrarySymbol<decltype(&::freeTextBoxInfoList)> freeTextBoxInfoList_{"freeTextBoxInfoList"};
    LibrarySymbol<decltype(&::freeTrailsList)> freeTrailsList_{"freeTrailsList"};
};

}  // namespace iw
