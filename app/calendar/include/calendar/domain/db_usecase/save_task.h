#pragma once
// One task written by the use cases that have no use for the row id the repository answers.

#include "calendar/domain/db_repository.h"

namespace iw::calendar {

// Completes after the write of the task; fails as that write fails.
inline QCoro::Task<> saveTask(std::shared_ptr<DBRepository> repository, TaskPtr task) {
    QCoro::Task<std::int64_t> saving = repository->updateTask(std::move(task));
    co_await std::move(saving);
}

}  // namespace iw::calendar
