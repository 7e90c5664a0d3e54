#pragma once
// Fills a note window's page list part by part (up to 31 pages from the asked start), making
// the thumbnails that are missing or empty. Parts asked in quick succession (the page grid asks
// again whenever it builds an entry near the end) run one after another on the use case's own
// queue, each seeing what the earlier ones appended, so a page is never listed twice. A part is
// appended in one step; a thumbnail that cannot be made drops the whole part.

#include <plugin_note/common/queue/task_queue.h>
#include <plugin_note/domain/entities/page_list.h>
#include <plugin_note/domain/usecases/base/usecase.h>

#include <QString>

#include <memory>

namespace iw::note {

struct GetPartPagesParams {
    QString notePath;
    int totalPageNum = 0;
    QString thumbnailDir;  // ends with "/"
    int currentPageNum = 1;
    std::shared_ptr<PageList> pageList;
    int startPageNum = 1;
    int partStep = 30;
};

class GetPartPagesUseCase : public NoteBaseUseCase<Result<bool>, GetPartPagesParams> {
public:
    using NoteBaseUseCase::NoteBaseUseCase;

    QCoro::Task<Result<bool>> call(GetPartPagesParams params) override;
    // The task's routine: builds and appends one part.
    QCoro::Task<Result<bool>> getPartPageList(GetPartPagesParams params);

    // The part last queued, for the log only.
    int lastStartPageNum = -1;
    int lastPartStep = 30;

private:
    TaskQueue queue_;
};

using GetPartPagesTask = ArgumentTask<GetPartPagesParams>;

}  // namespace iw::note
