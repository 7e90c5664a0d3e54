#pragma once
// The order reset of the task sync: merges the numbers of the tasks about to arrive from the
// cloud into the local numbering, in memory only. The local tasks (deleted ones take no part)
// are first renumbered by position in each list; then every local task from the first number
// an arriving task holds onward moves to the next number no arriving task holds, getting a new
// time stamp and hasChange. The arriving tasks keep their numbers and are not changed.

#include "calendar/common/use_case.h"
#include "calendar/domain/task_entity.h"

namespace iw::calendar {

struct ResetTaskSortParams {
    TaskList localTaskData;
    TaskList insertLocalTaskData;
};

struct ResetTaskSortResponse {};

// Errors propagate to the caller; there is no failure result.
class ResetTaskSortUseCase final : public UseCase<ResetTaskSortResponse, ResetTaskSortParams> {
public:
    QCoro::Task<Either<ResetTaskSortResponse>> call(ResetTaskSortParams params) override;
};

}  // namespace iw::calendar
