#pragma once
// The to-do cloud API's JSON forms: the task and task-list models, the three requests and the
// replies. Requests and models go out with every key in wire order (TaskModel: its 18 keys);
// replies are read strictly:
//
// - a deletion or reminder flag reads false only for the text "N" (a missing key and null
//   included, anything else reads true); a task's flags go out as "Y"/"N", a list's
//   "isDeleted" as a JSON boolean;
// - the five order fields go through taskSortFromJson (null 0, an integer as it is, another
//   number cut toward zero, anything else 0);
// - every other integer must be a JSON integer or null, every text a text or null, a list an
//   array of objects: anything else throws TodoWireError and the whole reply is unreadable.

#include "calendar/domain/task_entity.h"
#include "calendar/domain/task_group_entity.h"
#include "core/iw_error.h"

#include <nlohmann/json.hpp>

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace iw::calendar {

using WireJson = nlohmann::ordered_json;

// A reply of the to-do API whose value has the wrong kind.
class TodoWireError : public IwError {
public:
    using IwError::IwError;
};

std::int64_t taskSortFromJson(const WireJson& value);

struct TaskGroupModel {
    std::optional<QString> taskListId;
    std::optional<std::int64_t> userId;  // read only: goes out as null
    std::optional<QString> title;
    std::optional<std::int64_t> lastModified;
    std::optional<std::int64_t> createTime;
    bool isDeleted = true;

    static TaskGroupModel fromJson(const WireJson& json);
    WireJson toJson() const;
    // hasSync true, no local id, userId as decimal text.
    TaskGroupPtr toEntity() const;
    static TaskGroupModel fromEntity(const TaskGroupEntity& group);
};

struct TaskModel {
    std::optional<std::int64_t> completedTime;
    std::optional<QString> detail;
    std::optional<std::int64_t> dueTime;
    std::optional<QString> importance;
    bool isDeleted = true;
    std::optional<bool> isReminderOn;
    std::optional<std::int64_t> lastModified;
    std::optional<QString> links;
    std::optional<QString> recurrence;
    std::optional<QString> status;
    std::optional<QString> taskId;
    std::optional<QString> taskListId;
    std::optional<QString> title;
    std::int64_t sort = 0;
    std::int64_t sortCompleted = 0;
    std::int64_t sortTime = 0;
    std::int64_t planerSort = 0;
    std::int64_t planerSortTime = 0;

    static TaskModel fromJson(const WireJson& json);
    WireJson toJson() const;
    // hasSync true, hasChange false, no local id.
    TaskPtr toEntity() const;
    static TaskModel fromEntity(const TaskEntity& task);
};

struct GetTaskGroupRequest {
    std::optional<QString> pageToken;
    WireJson toJson() const;  // "maxResults" always null
};

struct GetTasksRequest {
    std::optional<QString> maxResults;
    std::optional<std::int64_t> nextSyncToken;
    std::optional<QString> nextPageTokens;
    WireJson toJson() const;
};

struct TasksUpdateRequest {
    std::vector<TaskModel> updateScheduleTaskList;
    WireJson toJson() const;  // "taskListId" always null
};

struct BaseResponse {
    std::optional<bool> success;
    std::optional<QString> errorCode;
    std::optional<QString> errorMsg;

    // Only a "success" of true counts.
    bool isSuccess() const { return success == true; }
    static BaseResponse fromJson(const WireJson& json);
    WireJson toJson() const;
};

struct BindStatusResponse : BaseResponse {
    std::optional<bool> bindStatus;
    std::optional<QString> bindValue;
    static BindStatusResponse fromJson(const WireJson& json);
};

struct InsertTaskListResponse : BaseResponse {
    std::optional<QString> taskListId;
    static InsertTaskListResponse fromJson(const WireJson& json);
};

struct InsertTaskResponse : BaseResponse {
    std::optional<QString> taskId;
    static InsertTaskResponse fromJson(const WireJson& json);
    // {errorCode: …, errorMsg: …, success: …, taskId: …}, for the sync's error text.
    QString toMapText() const;
};

struct TaskGroupListResponse : BaseResponse {
    std::vector<TaskGroupModel> scheduleTaskGroup;
    std::optional<QString> pageToken;
    static TaskGroupListResponse fromJson(const WireJson& json);
};

struct TasksResponse : BaseResponse {
    std::optional<std::int64_t> nextSyncToken;
    std::optional<QString> nextPageToken;
    std::vector<TaskModel> scheduleTask;
    static TasksResponse fromJson(const WireJson& json);
};

}  // namespace iw::calendar
