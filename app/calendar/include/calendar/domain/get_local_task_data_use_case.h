#pragma once
// Everything the to-do page shows, read from the local database: the four virtual lists (inbox,
// planned, all, completed; "to_do_all" selected) followed by the groups that are not deleted,
// oldest createTime first, each with its count of open tasks; and every task not deleted. A
// database error fails the call itself.

#include "calendar/common/use_case.h"
#include "calendar/domain/db_repository.h"

namespace iw::calendar {

struct DBTaskDataResponse {
    TaskGroupList taskGroupList;
    TaskList taskList;

    QString toString() const;
};

class GetLocalTaskDataUseCase final : public NoParamsUseCase<DBTaskDataResponse> {
public:
    explicit GetLocalTaskDataUseCase(std::shared_ptr<DBRepository> repository) : repository_(std::move(repository)) {}
    QCoro::Task<Either<DBTaskDataResponse>> call() override;

private:
    std::shared_ptr<DBRepository> repository_;
};

}  // namespace iw::calendar
