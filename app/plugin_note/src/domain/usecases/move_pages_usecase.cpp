// Moving pages inside a note: each selected page in turn goes directly before (or after) the
// destination page, in the file and in the list; the thumbnails of the touched range are made
// anew at the end.

#include "page_edit_support.h"

#include <plugin_note/common/utils/file_utils.h>
#include <plugin_note/domain/usecases/page_edit_usecases.h>

#include <lib_base/alog.h>

#include <QDateTime>

#include <algorithm>

namespace iw::note {

void MovePagesUseCase::deleteSortPage(int minPage, int maxPage, const QString& thumbnailDir) {
    ALog(QStringLiteral("MovePagesUseCase deleteSortPage minPage:%1, maxPage:%2").arg(minPage).arg(maxPage));
    for (int page = minPage; page <= maxPage; ++page) FileUtils::deleteFile(page_edits::thumbnailPathOf(thumbnailDir, page));
}

QCoro::Task<bool> MovePagesUseCase::call(MovePagesParams params) {
    PageList& list = *params.pageList;
    QList<SharedPageInfo> sources = params.srcPageList;
    ALog(QStringLiteral("MovePagesUseCase srcPageList:") + page_edits::entriesText(sources));
    // Ascending before the destination, descending after it: the moved pages keep their order.
    std::sort(sources.begin(), sources.end(), [&](const SharedPageInfo& a, const SharedPageInfo& b) {
        return params.insertBefore ? a->pageNum < b->pageNum : a->pageNum > b->pageNum;
    });
    const SharedPageInfo dest = list.at(params.destIndex);  // followed while the list is renumbered
    int minPage = dest->pageNum;
    int maxPage = dest->pageNum;
    for (const SharedPageInfo& entry : sources) {
        minPage = std::min(minPage, entry->pageNum);
        maxPage = std::max(maxPage, entry->pageNum);
    }
    // Each library move ends in a write-back, which needs the backup.
    if (!co_await page_edits::ensureBackup(repository(), params.notePath, params.backupNotePath)) co_return false;
    deleteSortPage(minPage, maxPage, params.thumbnailDir);
    ALog(QStringLiteral("MovePagesUseCase destIndex:%1, destPage:%2").arg(params.destIndex).arg(dest->toString()));

    std::exception_ptr error;
    try {
        for (const SharedPageInfo& entry : sources) {
            if (*entry == *dest) continue;
            ALog(QStringLiteral("MovePagesUseCase srcPage:") + entry->toString());
            ALog(QStringLiteral("MovePagesUseCase destPage:") + dest->toString());
            const int source = entry->pageNum;
            int target = dest->pageNum;
            // The library's destination is the page's final position.
            if (source < target && params.insertBefore) --target;
            if (source > target && !params.insertBefore) ++target;
            ALog(QStringLiteral("MovePagesUseCase moveNotePage time:") + QDateTime::currentDateTime().toString(Qt::ISODateWithMs));
            if (!co_await repository().moveNotePage(params.notePath, params.backupNotePath, source, target)) continue;
            entry->isSelected.setValue(false);
            const int from = list.indexOf(entry);
            const SharedPageInfo moved = list.takeAt(from);
            const int to = list.indexOf(dest) + (params.insertBefore ? 0 : 1);
            list.insert(to, moved);
            const int start = std::min(from, to);
            const int end = std::max(from, to);
            ALog(QStringLiteral("MovePagesUseCase startIndex:%1, endIndex:%2").arg(start).arg(end));
            for (int j = start; j <= end; ++j) list.at(j)->pageNum = j + 1;
        }
        for (int j = minPage - 1; j <= maxPage - 1 && j < list.size(); ++j) {
            const SharedPageInfo entry = list.at(j);
            entry->thumbnailPath = page_edits::thumbnailPathOf(params.thumbnailDir, entry->pageNum);
            co_await repository().generateThumbnails(params.notePath, entry->pageNum, entry->thumbnailPath, entry->width,
                                                     entry->height);
        }
    } catch (...) {
        error = std::current_exception();
    }
    if (error) {
        const int lastPage = list.isEmpty() ? maxPage : std::max(maxPage, list.at(list.size() - 1)->pageNum);
        co_await page_edits::restoreFromFile(repository(), params.notePath, params.thumbnailDir, params.pageList, minPage,
                                             lastPage);
        std::rethrow_exception(error);
    }
    co_return true;
}

}  // namespace iw::note
