/*
 * Sits between the entities used by the app and the models sent over the network, converting in
 * both directions around calls to the datasource. Listings are awaited and turned into entities in
 * the order received, while changes are turned into models and passed on. Asking for the bind
 * status also updates AuthService.
 */
#include "calendar/data/net/net_repository.h"

#include "lib_base/auth_service.h"
#include "lib_base/bind_status.h"
#include "lib_base/dependency_registry.h"

namespace iw::calendar {

QCoro::Task<DeviceBindStatus> NetRepositoryImpl::getBindStatus() {
    QCoro::Task<BindStatusResponse> asking = datasource_->getBindStatus();
    const BindStatusResponse reply = co_await std::move(asking);
    // AuthService is given the value before the result is returned, so a caller that resumes finds
    // both in agreement.
    DependencyRegistry::instance().find<AuthService>()->setBindValue(parseBindStatus(reply.bindValue));
    if (reply.bindValue == QLatin1String("B")) co_return DeviceBindStatus::binding;
    if (reply.bindValue == QLatin1String("U")) co_return DeviceBindStatus::unbind;
    // A missing value and text other than "B" or "U" both end here.
    co_return DeviceBindStatus::notBond;
}

QCoro::Task<std::optional<TaskGroupList>> NetRepositoryImpl::getTaskGroupList() {
    QCoro::Task<std::optional<std::vector<TaskGroupModel>>> listing = datasource_->getTaskGroupList(std::nullopt);
    const std::optional<std::vector<TaskGroupModel>> models = co_await std::move(listing);
    // A failed listing stays nullopt instead of becoming an empty list, which would look like an
    // account without groups.
    if (!models) co_return std::nullopt;
    TaskGroupList groups;
    groups.reserve(models->size());
    for (const TaskGroupModel& model : *models) groups.push_back(model.toEntity());
    co_return groups;
}

// Starts without tokens, hence from the first page. Errors from the datasource pass through to the
// caller.
QCoro::Task<TaskList> NetRepositoryImpl::getAllTask(QString maxResults) {
    QCoro::Task<std::vector<TaskModel>> listing = datasource_->getAllTask(std::move(maxResults), std::nullopt, std::nullopt);
    const std::vector<TaskModel> models = co_await std::move(listing);
    TaskList tasks;
    tasks.reserve(models.size());
    for (const TaskModel& model : models) tasks.push_back(model.toEntity());
    co_return tasks;
}

QCoro::Task<InsertTaskResponse> NetRepositoryImpl::addTask(TaskPtr task) { return datasource_->addTask(TaskModel::fromEntity(*task)); }

// Not a coroutine: the models are built before the call returns, so later edits to the shared
// tasks do not alter what is sent. Each pointer must be non-null, as in addTask.
QCoro::Task<bool> NetRepositoryImpl::updateTaskList(TaskList tasks) {
    std::vector<TaskModel> models;
    models.reserve(tasks.size());
    for (const TaskPtr& task : tasks) models.push_back(TaskModel::fromEntity(*task));
    return datasource_->updateTasks(std::move(models));
}

QCoro::Task<InsertTaskListResponse> NetRepositoryImpl::addTaskGroup(TaskGroupModel model) { return datasource_->addTaskGroup(std::move(model)); }
QCoro::Task<bool> NetRepositoryImpl::updateTaskGroup(TaskGroupModel model) { return datasource_->updateTaskGroup(std::move(model)); }
QCoro::Task<bool> NetRepositoryImpl::deleteTaskGroup(QString taskListId) { return datasource_->deleteTaskGroup(std::move(taskListId)); }
QCoro::Task<bool> NetRepositoryImpl::deleteTask(QString taskId) { return datasource_->deleteTask(std::move(taskId)); }

}  // namespace iw::calendar
