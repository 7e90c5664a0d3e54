// Taking pages over from another note: the library puts them at the destination page, the note
// is written back to its backup, and the list is rebuilt from the destination page on.

#include "page_edit_support.h"

#include <plugin_note/domain/usecases/page_edit_usecases.h>

#include <lib_base/alog.h>

#include <algorithm>

namespace iw::note {

QCoro::Task<bool> ReceivePagesUseCase::call(ReceivePagesParams params) {
    PageList& list = *params.pageList;
    const int destNum = list.at(params.destIndex)->pageNum;
    ALog(QStringLiteral("ReceivePagesUseCase destNum:%1").arg(destNum));
    const int countBefore = list.size();
    const int received = int(params.srcPageNumList.size());
    if (!co_await repository().operateNotePagesCrossFile(params.notePath, destNum, params.srcNotePath, params.operation,
                                                         params.srcPageNumList))
        co_return false;

    // From here the file holds the pages: a failure leaves list and thumbnails rebuilt from it.
    bool written = false;
    std::exception_ptr error;
    try {
        if (co_await page_edits::ensureBackup(repository(), params.notePath, params.backupNotePath))
            written = co_await repository().syncFile(params.notePath, params.backupNotePath);
        if (written) {
            int first = 0;
            while (first < list.size() && list.at(first)->pageNum < destNum) ++first;
            list.truncate(first);
            QList<int> pages;
            for (int page = destNum; page <= countBefore + received; ++page) pages.append(page);
            co_await page_edits::appendFreshEntries(repository(), params.notePath, params.thumbnailDir, params.pageList, pages);
        }
    } catch (...) {
        error = std::current_exception();
    }
    if (!written || error) {
        co_await page_edits::restoreFromFile(repository(), params.notePath, params.thumbnailDir, params.pageList, destNum,
                                             countBefore + received);
        if (error) std::rethrow_exception(error);
        co_return false;
    }
    co_return true;
}

}  // namespace iw::note
