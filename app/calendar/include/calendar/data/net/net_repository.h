#pragma once
// NetRepository: the to-do cloud in records. It converts the wire models into TaskEntity and
// TaskGroupEntity (hasSync true) and back, lists from the first page with no sync token (every
// task listing is a full one), and turns the bind reply into a DeviceBindStatus after storing
// the binding in the sign-in store ("B" bound, "U" unbound, anything else, absent included:
// notBond; the store keeps parseBindStatus of the value). UI thread.

#include "calendar/common/device_bind_status.h"
#include "calendar/data/net/net_datasource.h"

namespace iw::calendar {

class NetRepository {
public:
    virtual ~NetRepository() = default;

    virtual QCoro::Task<DeviceBindStatus> getBindStatus() = 0;
    // Null when the listing is unavailable.
    virtual QCoro::Task<std::optional<TaskGroupList>> getTaskGroupList() = 0;
    virtual QCoro::Task<TaskList> getAllTask(QString maxResults) = 0;
    virtual QCoro::Task<InsertTaskResponse> addTask(TaskPtr task) = 0;
    // All tasks in one request, in their order.
    virtual QCoro::Task<bool> updateTaskList(TaskList tasks) = 0;
    virtual QCoro::Task<InsertTaskListResponse> addTaskGroup(TaskGroupModel model) = 0;
    virtual QCoro::Task<bool> updateTaskGroup(TaskGroupModel model) = 0;
    virtual QCoro::Task<bool> deleteTaskGroup(QString taskListId) = 0;
    virtual QCoro::Task<bool> deleteTask(QString taskId) = 0;
};

class NetRepositoryImpl final : public NetRepository {
public:
    explicit NetRepositoryImpl(std::shared_ptr<NetDatasource> datasource) : datasource_(std::move(datasource)) {}

    QCoro::Task<DeviceBindStatus> getBindStatus() override;
    QCoro::Task<std::optional<TaskGroupList>> getTaskGroupList() override;
    QCoro::Task<TaskList> getAllTask(QString maxResults) override;
    QCoro::Task<InsertTaskResponse> addTask(TaskPtr task) override;
    QCoro::Task<bool> updateTaskList(TaskList tasks) override;
    QCoro::Task<InsertTaskListResponse> addTaskGroup(TaskGroupModel model) override;
    QCoro::Task<bool> updateTaskGroup(TaskGroupModel model) override;
    QCoro::Task<bool> deleteTaskGroup(QString taskListId) override;
    QCoro::Task<bool> deleteTask(QString taskId) override;

private:
    std::shared_ptr<NetDatasource> datasource_;
};

}  // namespace iw::calendar
