// Deleting pages: from the note file (DeletePagesUsecase), then from the page list with the
// thumbnails renamed to the new numbers (DeletePageThumbnailsUseCase).

#include "page_edit_support.h"

#include <plugin_note/common/utils/file_utils.h>
#include <plugin_note/domain/usecases/page_edit_usecases.h>

#include <core/clock.h>
#include <lib_base/alog.h>

#include <algorithm>
#include <chrono>

namespace iw::note {
namespace {

const QString removeFailedText = QStringLiteral("笔记库删除页面失败！");

// Outside the coroutines: GCC 12 cannot keep braced temporaries in a coroutine frame.
DeletePagesParams removalOf(const DeletePageThumbnailsParams& params, const QList<int>& numbers) {
    return DeletePagesParams{params.notePath, numbers, params.backupNotePath};
}

}  // namespace

QCoro::Task<bool> DeletePagesUsecase::call(DeletePagesParams params) {
    if (params.pageNumList.isEmpty()) co_return true;
    // Each page once, ascending: a repeated number would remove the page after it as well.
    QList<int> pages = params.pageNumList;
    std::sort(pages.begin(), pages.end());
    pages.erase(std::unique(pages.begin(), pages.end()), pages.end());
    // The write-back below needs a backup to bring up to date.
    if (!co_await page_edits::ensureBackup(repository(), params.notePath, params.backupNotePath)) co_return false;
    for (int i = 0; i < pages.size(); ++i) {
        co_await clock().sleep(std::chrono::milliseconds(1));
        // The pages removed in front have moved this one down by i.
        if (!co_await repository().removePage(params.notePath, pages[i] - i)) co_return false;
    }
    co_return co_await repository().syncFile(params.notePath, params.backupNotePath);
}

QCoro::Task<Result<bool>> DeletePageThumbnailsUseCase::call(DeletePageThumbnailsParams params) {
    if (params.deletePageList.isEmpty()) co_return Result<bool>::value(true);
    ALog(QStringLiteral("DeletePageThumbnailsUseCase deletePageList:") + page_edits::entriesText(params.deletePageList));
    QList<SharedPageInfo> deleted = params.deletePageList;
    std::sort(deleted.begin(), deleted.end(), [](const SharedPageInfo& a, const SharedPageInfo& b) { return a->pageNum < b->pageNum; });
    QList<int> numbers;
    for (const SharedPageInfo& entry : deleted) numbers.append(entry->pageNum);
    const int firstPage = numbers.first();
    const PageList& list = *params.pageList;
    const int lastPage = list.isEmpty() ? firstPage : std::max(firstPage, list.at(list.size() - 1)->pageNum);
    const QString thumbnailDir = page_edits::thumbnailDirOf(*deleted.first());

    DeletePagesUsecase remove(sharedRepository());
    bool removed = false;
    std::exception_ptr error;
    try {
        removed = co_await remove.call(removalOf(params, numbers));
    } catch (...) {
        error = std::current_exception();
    }
    if (!removed) {
        co_await page_edits::restoreFromFile(repository(), params.notePath, thumbnailDir, params.pageList, firstPage, lastPage);
        if (error) std::rethrow_exception(error);
        co_return Result<bool>::failure(Failure(removeFailedText));
    }
    co_await repository().resetFileDirtyPages(params.notePath);

    for (const SharedPageInfo& entry : deleted) {
        for (int index = params.pageList->indexOfEqual(*entry); index >= 0; index = params.pageList->indexOfEqual(*entry)) {
            const SharedPageInfo gone = params.pageList->takeAt(index);
            FileUtils::deleteFile(gone->thumbnailPath);
        }
    }
    // Upward from the first gap, so each new name was freed by a deleted page or the previous
    // rename.
    for (int j = firstPage - 1; j < params.pageList->size(); ++j) {
        const Result<bool> renamed = co_await updatePage(j + 1, params.pageList->at(j), params.notePath);
        if (renamed.isFailure()) ALog(QStringLiteral("DeletePageThumbnailsUseCase updatePage error:") + renamed.failureRef().message());
    }
    co_return Result<bool>::value(true);
}

QCoro::Task<Result<bool>> DeletePageThumbnailsUseCase::updatePage(int pageNum, SharedPageInfo entry, QString notePath) {
    const std::optional<QString> dir = FileUtils::getFileDir(entry->thumbnailPath);
    if (!dir) co_return Result<bool>::failure(Failure(QStringLiteral("页面:%1路径有问题，存储路径为空！").arg(pageNum)));
    ALog(QStringLiteral("updatePage file dir:") + *dir);
    const QString newPath = *dir + QLatin1Char('/') + QString::number(pageNum) + QStringLiteral(".png");
    if (!FileUtils::renameFile(entry->thumbnailPath, newPath)) {
        FileUtils::deleteFile(entry->thumbnailPath);
        if (!co_await repository().generateThumbnails(notePath, pageNum, newPath, entry->width, entry->height))
            co_return Result<bool>::failure(Failure(QStringLiteral("生成页面%1缩略图失败！").arg(pageNum)));
    }
    entry->pageNum = pageNum;
    entry->thumbnailPath = newPath;
    co_return Result<bool>::value(true);
}

}  // namespace iw::note
