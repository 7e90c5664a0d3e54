/*
 * Reads the undeleted groups and tasks from the local store and returns them together with the
 * number of open tasks per list. One pass over the tasks fills all the counters. The result starts
 * with four virtual lists, followed by the stored groups in order of creation.
 */
#include "calendar/domain/get_local_task_data_use_case.h"

#include "lib_base/translation.h"

#include <QHash>

#include <algorithm>

namespace iw::calendar {
namespace {

TaskGroupPtr virtualList(const char* titleKey, int taskNum, bool selected) {
    auto list = std::make_shared<TaskGroupEntity>(iw::tr(QString::fromLatin1(titleKey)));
    list->setTaskNum(taskNum);
    list->setIsSelected(selected);
    return list;
}

}  // namespace

QString DBTaskDataResponse::toString() const {
    QStringList groups;
    for (const TaskGroupPtr& group : taskGroupList) groups << group->toString();
    QStringList tasks;
    for (const TaskPtr& task : taskList) tasks << task->toString();
    return QStringLiteral("DBTaskDataResponse{taskGroupList: [%1], taskList: [%2]}")
        .arg(groups.join(QStringLiteral(", ")), tasks.join(QStringLiteral(", ")));
}

QCoro::Task<Either<DBTaskDataResponse>> GetLocalTaskDataUseCase::call() {
    QCoro::Task<TaskGroupList> readingGroups = repository_->getAllNotDeletedTaskGroup();
    TaskGroupList groups = co_await std::move(readingGroups);
    // A missing createTime counts as 0 and sorts first; the stable sort keeps groups with equal
    // times in the order the repository gave.
    std::stable_sort(groups.begin(), groups.end(), [](const TaskGroupPtr& a, const TaskGroupPtr& b) {
        return a->createTime.value_or(0) < b->createTime.value_or(0);
    });
    QCoro::Task<TaskList> readingTasks = repository_->getAllNotDeleteTask();
    DBTaskDataResponse response;
    response.taskList = co_await std::move(readingTasks);

    int inbox = 0, planned = 0, all = 0;
    QHash<QString, int> openByGroup;
    for (const TaskPtr& task : response.taskList) {
        if (!task->isOpen()) continue;
        // The counters overlap: an open task with a due time and no list counts in all, planned
        // and inbox.
        ++all;
        if (task->dueTimeOrZero() >= 1) ++planned;
        if (task->taskListId) ++openByGroup[*task->taskListId];
        else ++inbox;
    }
    // A group without open tasks gets 0, the default of QHash::value; a group without an id shows
    // the inbox count.
    for (const TaskGroupPtr& group : groups) group->setTaskNum(group->taskListId ? openByGroup.value(*group->taskListId) : inbox);

    // Only open tasks were counted, so the completed list carries 0. The list of all tasks is the
    // one selected at first.
    response.taskGroupList = {virtualList("to_do_inbox", inbox, false), virtualList("to_do_planned", planned, false),
                              virtualList("to_do_all", all, true), virtualList("to_do_completed", 0, false)};
    response.taskGroupList.insert(response.taskGroupList.end(), groups.begin(), groups.end());
    co_return Either<DBTaskDataResponse>::value(std::move(response));
}

}  // namespace iw::calendar
