// A note's catalog (keywords, titles and their pictures, five-star pages), its links and the
// page lookups of links.

#include "c_int_array.h"
#include "ffi_call.h"
#include "note_ffi/bean/record_readers.h"
#include "note_ffi/note_errors.h"
#include "note_ffi/note_ffi.h"

#include <vector>

namespace iw::note_ffi {

QList<KeywordInfo> getKeywordList(const QString& path) {
    // The temporary from utf8() lives until the end of the full expression, so the pointer stays
    // valid for the whole library call. The other wrappers rely on this too, and a pointer saved
    // in a variable of its own would dangle.
    return takeKeywordList(bindings().loadNoteKeywordList(utf8(path).constData()));
}

QList<TitleInfo> getNoteTitleList(const QString& path) {
    return takeTitleList(bindings().loadNoteTitleList(utf8(path).constData()));
}

bool generateNoteTitlePngForPC(const QString& path, int titleNumber, const QString& pngPath) {
    return bindings().generateNoteTitlePngForPC(utf8(path).constData(), titleNumber, utf8(pngPath).constData());
}

QList<PageOrienInfo> getFiveStars(const QString& path) {
    return takePageOriInfoList(bindings().searchFiveStars(utf8(path).constData()));
}

LinkInfo getLinkInfo(const QString& path, int page, int linkNumber, int direction) {
    // The answer is one record rather than a list, so it is copied and its texts freed even when
    // they are all empty.
    return takeLinkInfo(bindings().loadPageLinkInfo(utf8(path).constData(), page, linkNumber, direction));
}

int getPageLinkNum(const QString& path, int page, int direction) {
    return bindings().fetchPageLinkNum(utf8(path).constData(), page, direction);
}

QList<ExternalLinkInfo> getExternalLinkInfo(const QString& path, int page) {
    return takeExternalLinkList(bindings().getExternalLinkInfo(utf8(path).constData(), page));
}

int fetchPageNumPageId(const QString& path, const QString& pageId, int page) {
    return bindings().fetchPagenumByPageid(utf8(path).constData(), utf8(pageId).constData(), page);
}

QList<ExternalLinkInfo> getExternalLinkForExport(const QString& path, const QList<int>& pages) {
    NoteFFIBindings& library = bindings();
    // Declared outside the block so that it outlives the argument, which is released as soon as
    // the library returns and before the answer is converted.
    ExternalLinkList answer;
    {
        // Pages {3, 7} become a two-element buffer with count 2; an empty list still gets a
        // one-element buffer, with count 0.
        const CIntArray argument(pages);
        answer = library.getExternalLinkInfoForExport(utf8(path).constData(), argument.record());
    }
    return takeExternalLinkList(answer);
}

QList<LinkInfo> getNoteLinkForExport(const QString& path, const QList<int>& pages) {
    // The library wants a contiguous int32 array and a count here, not an IntArray record. The
    // vector stays alive until the function returns; for an empty list the count is 0 and data()
    // may be null.
    const std::vector<std::int32_t> numbers(pages.begin(), pages.end());
    return takeLinkeList(bindings().loadNoteLinkOListForExport(utf8(path).constData(), numbers.data(),
                                                                static_cast<std::int32_t>(numbers.size())));
}

QString loadHighlightinfo(const QString& path) {
    char* answer = bindings().loadHighlightinfo(utf8(path).constData());
    // takeText would turn null into a null string that looks like an empty answer, so the missing
    // answer is reported as an exception first.
    if (!answer) throw NoteNullResultError("loadHighlightinfo");
    return takeText(answer);
}

bool checkIfNeedGenerateHorizontalMarkPage(const QString& markPath) {
    return bindings().checkIfNeedGenerateHorizontalMarkPage(utf8(markPath).constData());
}

}  // namespace iw::note_ffi
