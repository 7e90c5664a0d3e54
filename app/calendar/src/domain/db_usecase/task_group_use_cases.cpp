/*
 * Creates, updates and deletes task groups, setting their modification time before the repository
 * is called. A new group gets a title that is free among the given groups, and its id is then
 * derived from that title and the creation time. Deletion marks the group and passes its tasks to
 * the delete use case. It turns exceptions into a failure, while the other two let them reach the
 * caller.
 */
#include "calendar/domain/db_usecase/task_group_use_cases.h"

#include "calendar/common/time_utils.h"

#include <QCryptographicHash>
#include <QSet>

namespace iw::calendar {
namespace {

QString checkTitle(const QString& wished, const TaskGroupList& groups) {
    QSet<QString> used;
    for (const TaskGroupPtr& group : groups) used.insert(group->title().value_or(QString()));
    QString candidate = wished;
    // The suffix is added to the wished title and not to the last attempt: with "Work" and
    // "Work(1)" taken, the result is "Work(2)".
    for (int counter = 1; used.contains(candidate); ++counter) candidate = wished + QStringLiteral("(%1)").arg(counter);
    return candidate;
}

}  // namespace

// The id is the MD5 of the title followed by the decimal milliseconds, as 32 hex digits. The same
// title and time give the same id.
QString makeTodoId(const QString& title, std::int64_t millis) {
    return QString::fromLatin1(
        QCryptographicHash::hash((title + QString::number(millis)).toUtf8(), QCryptographicHash::Md5).toHex());
}

QCoro::Task<Either<TaskGroupPtr>> InsertLocalTaskGroupUseCase::call(InsertLocalTaskGroupParams params) {
    const std::int64_t now = nowMillis();
    const QString title = checkTitle(params.title, params.taskGroupList);
    auto group = std::make_shared<TaskGroupEntity>(title);
    group->taskListId = makeTodoId(title, now);
    group->lastModified = now;
    group->createTime = now;
    group->userId = QString();
    QCoro::Task<> inserting = repository_->addTaskGroupList({group});
    co_await std::move(inserting);
    co_return Either<TaskGroupPtr>::value(group);
}

QCoro::Task<Either<bool>> UpdateLocalTaskGroupUseCase::call(UpdateLocalTaskGroupParams params) {
    params.taskGroupEntity->lastModified = nowMillis();
    QCoro::Task<bool> saving = repository_->updateTaskGroup(params.taskGroupEntity);
    co_await std::move(saving);
    co_return Either<bool>::value(true);
}

QCoro::Task<Either<bool>> DeleteTaskGroupUseCase::call(DeleteTaskGroupParams params) {
    const TaskGroupPtr& group = params.taskGroupEntity;
    try {
        TaskList groupTasks;
        for (const TaskPtr& task : params.taskList)
            if (task->taskListId == group->taskListId) groupTasks.push_back(task);
        // This must come before the first write. A group without an id matches the tasks that have
        // no list, and those would be deleted with it.
        if (!group->taskListId) throw IwError(QStringLiteral("the group has no taskListId"));
        group->isDeleted = true;
        group->lastModified = nowMillis();
        QCoro::Task<bool> marking = repository_->updateTaskGroup(group);
        co_await std::move(marking);
        QCoro::Task<Either<bool>> deletingTasks = _deleteTaskUseCase.call({std::move(groupTasks)});
        const Either<bool> deleted = co_await std::move(deletingTasks);
        // The use case reports a failure as a value, so it is thrown again here to reach the
        // handler and get its prefix. The group has already been marked as deleted by then.
        if (deleted.isFailure()) throw IwError(deleted.failureRef().message);
    } catch (...) {
        co_return Either<bool>::failure(failureOf(QStringLiteral("DeleteTaskGroupUseCase failed:"), std::current_exception()));
    }
    co_return Either<bool>::value(true);
}

}  // namespace iw::calendar
