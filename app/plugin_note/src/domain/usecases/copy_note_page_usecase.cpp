// Copying pages inside a note: each copy is made in the file, the list entries behind it move
// up one number (thumbnails renamed from the end down, so every new name is free), and the
// copy's entry takes a copy of its source's thumbnail.

#include "page_edit_support.h"

#include <plugin_note/common/utils/file_utils.h>
#include <plugin_note/domain/usecases/page_edit_usecases.h>

#include <lib_base/alog.h>

#include <QFile>

#include <algorithm>

namespace iw::note {
namespace {

// Text for the log, such as [3, 5]; an empty list gives [].
QString numbersText(const QList<int>& numbers) {
    QStringList texts;
    for (int number : numbers) texts.append(QString::number(number));
    return QLatin1Char('[') + texts.join(QStringLiteral(", ")) + QLatin1Char(']');
}

}  // namespace

QCoro::Task<Result<bool>> CopyNotePageUseCase::call(CopyNotePageParams params) {
    // Page numbers start at 1, so a target of 0 or less is refused before the file or the list is
    // touched.
    if (params.destPageNum <= 0)
        co_return Result<bool>::failure(Failure(QStringLiteral("error:目标页为%1,不可复制").arg(params.destPageNum)));
    // Pages for another note go there through ReceivePagesUseCase.
    if (params.notePath != params.destNotePath) co_return Result<bool>::value(true);
    co_return co_await copyLocalNotePage(std::move(params));
}

QCoro::Task<Result<bool>> CopyNotePageUseCase::copyLocalNotePage(CopyNotePageParams params) {
    PageList& list = *params.pageList;
    // The number the first copy gets: with destPageNum 4 it is 4 when inserting before and 5 when
    // inserting after.
    int destination = params.insertBefore ? params.destPageNum : params.destPageNum + 1;
    ALog(QStringLiteral("copyLocalNotePage destPageNum%1, totalPageNum:%2, length:%3")
             .arg(destination)
             .arg(params.totalPageNum)
             .arg(list.size()));
    ALog(QStringLiteral("copyLocalNotePage pageNumList:") + numbersText(params.pageNumList));
    // The sources are kept as shared entries, not as numbers, because fixPageList renumbers them
    // between copies. Copying pages 1 and 3 to before page 2: the first copy becomes page 2, which
    // moves source 3 to 4, so the second round copies page 4 to 3.
    QList<SharedPageInfo> sources;
    for (const SharedPageInfo& entry : list.entries())
        if (params.pageNumList.contains(entry->pageNum)) sources.append(entry);
    // Ascending order gives the copies the same order as their sources, whatever the order of the
    // numbers in pageNumList.
    std::sort(sources.begin(), sources.end(), [](const SharedPageInfo& a, const SharedPageInfo& b) { return a->pageNum < b->pageNum; });
    ALog(QStringLiteral("copyLocalNotePage pageNumList1:") + numbersText(params.pageNumList));

    const int firstPage = destination;
    std::exception_ptr error;
    try {
        for (const SharedPageInfo& entry : sources) {
            const bool copied = co_await repository().copyNotePage(params.notePath, entry->pageNum, params.destNotePath, destination);
            entry->isSelected.setValue(false);
            if (!copied) co_return Result<bool>::failure(Failure(QStringLiteral("复制笔记页：%1,报错！").arg(entry->pageNum)));
            fixPageList(params, *entry, destination - 1);
            ++destination;
        }
    } catch (...) {
        error = std::current_exception();
    }
    // A handler cannot co_await, so the exception is kept, the list is restored from the file
    // here, and the exception is then thrown on to the caller.
    if (error) {
        // The range starts at the first copy's number and goes one past the list's last page,
        // since the file may already hold a copy that has not reached the list.
        const int lastPage = list.isEmpty() ? firstPage : std::max(firstPage, list.at(list.size() - 1)->pageNum);
        co_await page_edits::restoreFromFile(repository(), params.notePath, params.thumbnailDir, params.pageList,
                                             firstPage, lastPage + 1);
        std::rethrow_exception(error);
    }
    co_return Result<bool>::value(true);
}

void CopyNotePageUseCase::fixPageList(const CopyNotePageParams& params, const PageInfo& source, int index) {
    PageList& list = *params.pageList;
    for (int j = list.size() - 1; j >= index; --j) {
        const SharedPageInfo& entry = list.at(j);
        entry->pageNum += 1;
        const QString newPath = page_edits::thumbnailPathOf(params.thumbnailDir, entry->pageNum);
        if (QFile::exists(entry->thumbnailPath)) FileUtils::renameFile(entry->thumbnailPath, newPath);
        else ALog(QStringLiteral("rename oldFilePath%1, newFilePath:%2").arg(entry->thumbnailPath, newPath));
        // The entry takes the new path even when there was no file to rename, so that path and
        // page number stay in step.
        entry->thumbnailPath = newPath;
    }
    SharedPageInfo copy = source.copyWith();
    copy->pageNum = index + 1;
    copy->thumbnailPath = page_edits::thumbnailPathOf(params.thumbnailDir, index + 1);
    // This must follow the loop: a source at or behind index has just had its thumbnail renamed,
    // and source, a reference to that entry, now gives the new path.
    FileUtils::copyFile(source.thumbnailPath, copy->thumbnailPath);
    list.insert(index, std::move(copy));
}

}  // namespace iw::note
