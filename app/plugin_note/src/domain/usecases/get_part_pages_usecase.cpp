/*
 * Extends a note's page list by one part at a time, making the thumbnails that are missing. call()
 * puts each part on a queue, and getPartPageList() works out which pages are not listed yet,
 * gathers orientation, thumbnail and md5 for each, and appends them together. The outcome crosses
 * the queue as a QVariant, packed by answerOf() and unpacked by resultOf(). The page list must
 * stay in ascending order, because its last entry tells where the next part begins.
 */
#include <plugin_note/domain/usecases/get_part_pages_usecase.h>

#include "page_edit_support.h"

#include <plugin_note/common/utils/file_utils.h>

#include <core/iw_error.h>
#include <lib_base/alog.h>

#include <algorithm>

namespace iw::note {
namespace {

// A part covers its start and the next 30 pages, whatever step the caller names.
constexpr int partSpan = 30;

// The task's answer through the queue: true, or the failure's message.
QVariant answerOf(const Result<bool>& result) {
    return result.isValue() ? QVariant(true) : QVariant(result.failureRef().message());
}

// Any string is read as a failure message and everything else as success, so a task must never
// answer success with a string.
Result<bool> resultOf(const QVariant& answer) {
    if (answer.typeId() == QMetaType::QString) return Result<bool>::failure(Failure(answer.toString()));
    return Result<bool>::value(true);
}

QString orientationText(const QList<PageOrienEntity>& pages) {
    QStringList texts;
    for (const PageOrienEntity& page : pages) texts.append(QStringLiteral("(%1, %2)").arg(page.pageNum).arg(page.orien));
    return QLatin1Char('[') + texts.join(QStringLiteral(", ")) + QLatin1Char(']');
}

}  // namespace

QCoro::Task<Result<bool>> GetPartPagesUseCase::call(GetPartPagesParams params) {
    ALog(QStringLiteral("GetPartPagesUseCase lastStartPageNum:%1, lastPartStep:%2, startPageNum:%3, partStep:%4")
             .arg(lastStartPageNum)
             .arg(lastPartStep)
             .arg(params.startPageNum)
             .arg(params.partStep));
    // A start past the last page is a success with nothing to do, and leaves the remembered start
    // and step as they were.
    if (params.startPageNum > params.totalPageNum) co_return Result<bool>::value(true);
    lastStartPageNum = params.startPageNum;
    lastPartStep = partSpan;
    // The task captures this, so the use case has to live until the queue has run it.
    auto task = std::make_shared<GetPartPagesTask>(
        [this](GetPartPagesParams part) -> QCoro::Task<QVariant> { co_return answerOf(co_await getPartPageList(std::move(part))); },
        std::move(params));
    QVariant answer;
    try {
        answer = co_await queue_.addTask(task);
    } catch (const std::exception& error) {
        const QString text = QString::fromUtf8(error.what());
        ALog(QStringLiteral("GetPartPagesUseCase error:") + text);
        co_return Result<bool>::failure(Failure(text));
    }
    co_return resultOf(answer);
}

QCoro::Task<Result<bool>> GetPartPagesUseCase::getPartPageList(GetPartPagesParams params) {
    // Start 1 of 100 pages ends at 31, which makes 31 pages; with 20 pages in total it ends at 20.
    const int end = std::min(params.startPageNum + partSpan, params.totalPageNum);
    const int listed = params.pageList->isEmpty() ? 0 : params.pageList->at(params.pageList->size() - 1)->pageNum;
    QList<int> pages;
    // Pages already listed are skipped: with start 20 and 31 as the last listed page, the loop
    // runs from 32 to 50. If everything is listed, pages stays empty.
    for (int page = std::max(params.startPageNum, listed + 1); page <= end; ++page) pages.append(page);
    const QList<PageOrienEntity> orientations = co_await repository().getPagesOrienInfo(params.notePath, pages);
    ALog(QStringLiteral("GetPartPagesUseCase pageOrienList:") + orientationText(orientations));

    QList<SharedPageInfo> part;
    for (const PageOrienEntity& page : orientations) {
        const QString path = page_edits::thumbnailPathOf(params.thumbnailDir, page.pageNum);
        const QSize size = thumbnailSizeOf(page.orien);
        const bool present = co_await FileUtils::isFileExists(path);  // an empty file is made anew
        if (!present) {
            const bool made = co_await repository().generateThumbnails(params.notePath, page.pageNum, path, size.width(),
                                                                       size.height());
            // Leaving here keeps the page list untouched, since the part is appended only at the
            // end. Thumbnails already made stay on disk and are found by the next attempt.
            if (!made)
                co_return Result<bool>::failure(Failure(QStringLiteral("generate page:%1 thumbnail fiald!").arg(page.pageNum)));
        }
        // Taken after the thumbnail is made, so the sum belongs to the file now on disk.
        const QString md5 = co_await FileUtils::getFileMD5(path);
        part.append(std::make_shared<PageInfo>(page.pageNum, path, size.width(), size.height(), md5,
                                               page.pageNum == params.currentPageNum, page.orien));
    }
    // The repository's order is not relied on; the highest page must come last for the next call's
    // start.
    std::sort(part.begin(), part.end(), [](const SharedPageInfo& a, const SharedPageInfo& b) { return a->pageNum < b->pageNum; });
    params.pageList->appendAll(part);
    co_return Result<bool>::value(true);
}

}  // namespace iw::note
