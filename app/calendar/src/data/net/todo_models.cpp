#include "calendar/data/net/todo_models.h"

#include <cmath>

namespace iw::calendar {
namespace {

// Returns a reference, either into json or to one shared null value, so the caller must keep json
// alive while using it. Because of that shared null, the readers below need no separate test for a
// missing key.
const WireJson& field(const WireJson& json, const char* key) {
    static const WireJson null;
    const auto found = json.find(key);
    return found == json.end() ? null : *found;
}

[[noreturn]] void wrongKind(const char* key, const WireJson& value, const char* wanted) {
    throw TodoWireError(QStringLiteral("\"%1\" is no %2: %3").arg(QLatin1String(key), QLatin1String(wanted),
                                                                    QString::fromStdString(value.dump())));
}

// Strict about the kind: 3 is accepted, while 3.0 and "3" throw. Sort values go through
// taskSortFromJson instead.
std::optional<std::int64_t> integer(const WireJson& json, const char* key) {
    const WireJson& value = field(json, key);
    if (value.is_null()) return std::nullopt;
    if (!value.is_number_integer()) wrongKind(key, value, "integer");
    return value.get<std::int64_t>();
}

// An empty string is kept as an empty string and not turned into nullopt, which is why the paging
// code tests tokens for both.
std::optional<QString> text(const WireJson& json, const char* key) {
    const WireJson& value = field(json, key);
    if (value.is_null()) return std::nullopt;
    if (!value.is_string()) wrongKind(key, value, "text");
    return QString::fromStdString(value.get<std::string>());
}

std::optional<bool> boolean(const WireJson& json, const char* key) {
    const WireJson& value = field(json, key);
    if (value.is_null()) return std::nullopt;
    if (!value.is_boolean()) wrongKind(key, value, "boolean");
    return value.get<bool>();
}

// False only for exactly "N".
bool flag(const WireJson& json, const char* key) {
    // Lenient where boolean() is strict: "Y", "n", a JSON false and a missing key all read as
    // true, and nothing throws.
    const WireJson& value = field(json, key);
    return !(value.is_string() && value.get<std::string>() == "N");
}

template <class M>
std::vector<M> models(const WireJson& json, const char* key) {
    const WireJson& value = field(json, key);
    std::vector<M> list;
    if (value.is_null()) return list;
    if (!value.is_array()) wrongKind(key, value, "list");
    for (const WireJson& element : value) {
        if (!element.is_object()) wrongKind(key, element, "list of objects");
        list.push_back(M::fromJson(element));
    }
    return list;
}

WireJson out(const std::optional<QString>& value) { return value ? WireJson(value->toStdString()) : WireJson(); }
WireJson out(const std::optional<std::int64_t>& value) { return value ? WireJson(*value) : WireJson(); }
// Writes the form that flag() reads: "N" for false, "Y" for true.
WireJson yesNo(bool value) { return value ? "Y" : "N"; }

void readBase(BaseResponse& response, const WireJson& json) {
    // Needed because find() on a JSON value that is no object reports nothing found, so such a
    // reply would otherwise pass as one with all fields missing.
    if (!json.is_object()) throw TodoWireError(QStringLiteral("the reply is no object"));
    response.success = boolean(json, "success");
    response.errorCode = text(json, "errorCode");
    response.errorMsg = text(json, "errorMsg");
}

QString mapValue(const std::optional<QString>& value) { return value ? *value : QStringLiteral("null"); }

}  // namespace

// Never throws, so an odd sort value does not cost the whole listing. Fractions are cut towards
// zero: 2.9 gives 2 and -2.9 gives -2. Text, null and a missing key give 0, so "5" is read as 0
// too.
std::int64_t taskSortFromJson(const WireJson& value) {
    if (value.is_number_integer()) return value.get<std::int64_t>();
    if (value.is_number_float()) {
        const double number = value.get<double>();
        return std::isfinite(number) ? static_cast<std::int64_t>(std::trunc(number)) : 0;
    }
    return 0;
}

TaskGroupModel TaskGroupModel::fromJson(const WireJson& json) {
    TaskGroupModel model;
    model.taskListId = text(json, "taskListId");
    model.userId = integer(json, "userId");
    model.title = text(json, "title");
    model.lastModified = integer(json, "lastModified");
    model.createTime = integer(json, "createTime");
    model.isDeleted = flag(json, "isDeleted");
    return model;
}

WireJson TaskGroupModel::toJson() const {
    return WireJson{{"taskListId", out(taskListId)}, {"userId", out(userId)},         {"title", out(title)},
                    {"lastModified", out(lastModified)}, {"createTime", out(createTime)}, {"isDeleted", isDeleted}};
}

// The numeric user id becomes decimal text, as the entity holds a string. hasSync is set because a
// group that came from the service is already known there.
TaskGroupPtr TaskGroupModel::toEntity() const {
    auto group = std::make_shared<TaskGroupEntity>(title);
    group->taskListId = taskListId;
    group->userId = userId ? std::optional(QString::number(*userId)) : std::nullopt;
    group->lastModified = lastModified;
    group->createTime = createTime;
    group->isDeleted = isDeleted;
    group->hasSync = true;
    return group;
}

// The user id is not carried back, so a model made from an entity leaves userId at its default.
TaskGroupModel TaskGroupModel::fromEntity(const TaskGroupEntity& group) {
    TaskGroupModel model;
    model.taskListId = group.taskListId;
    model.title = group.title();
    model.lastModified = group.lastModified;
    model.createTime = group.createTime;
    model.isDeleted = group.isDeleted;
    return model;
}

// Times must be integers or absent, whereas the five sort fields accept anything. The key is
// spelled "planerSort" on the wire and the entity's field plannedSort; the spelling here has to
// match the service.
TaskModel TaskModel::fromJson(const WireJson& json) {
    TaskModel model;
    model.completedTime = integer(json, "completedTime");
    model.detail = text(json, "detail");
    model.dueTime = integer(json, "dueTime");
    model.importance = text(json, "importance");
    model.isDeleted = flag(json, "isDeleted");
    model.isReminderOn = flag(json, "isReminderOn");
    model.lastModified = integer(json, "lastModified");
    model.links = text(json, "links");
    model.recurrence = text(json, "recurrence");
    model.status = text(json, "status");
    model.taskId = text(json, "taskId");
    model.taskListId = text(json, "taskListId");
    model.title = text(json, "title");
    model.sort = taskSortFromJson(field(json, "sort"));
    model.sortCompleted = taskSortFromJson(field(json, "sortCompleted"));
    model.sortTime = taskSortFromJson(field(json, "sortTime"));
    model.planerSort = taskSortFromJson(field(json, "planerSort"));
    model.planerSortTime = taskSortFromJson(field(json, "planerSortTime"));
    return model;
}

// All keys are written each time, with null for an empty optional. A reminder flag that was never
// set goes out as "N".
WireJson TaskModel::toJson() const {
    return WireJson{{"completedTime", out(completedTime)},
                    {"detail", out(detail)},
                    {"dueTime", out(dueTime)},
                    {"importance", out(importance)},
                    {"isDeleted", yesNo(isDeleted)},
                    {"isReminderOn", yesNo(isReminderOn.value_or(false))},
                    {"lastModified", out(lastModified)},
                    {"links", out(links)},
                    {"recurrence", out(recurrence)},
                    {"status", out(status)},
                    {"taskId", out(taskId)},
                    {"taskListId", out(taskListId)},
                    {"title", out(title)},
                    {"sort", sort},
                    {"sortCompleted", sortCompleted},
                    {"sortTime", sortTime},
                    {"planerSort", planerSort},
                    {"planerSortTime", planerSortTime}};
}

// Marks the task as synced and unchanged, since it mirrors what the service just sent. Both flags
// are local and have no counterpart in the JSON.
TaskPtr TaskModel::toEntity() const {
    auto task = std::make_shared<TaskEntity>(dueTime, lastModified, title);
    task->completedTime = completedTime;
    task->detail = detail;
    task->importance = importance;
    task->isDeleted = isDeleted;
    task->isReminderOn = isReminderOn;
    task->links = links;
    task->recurrence = recurrence;
    task->status = status;
    task->taskId = taskId;
    task->taskListId = taskListId;
    task->sort = sort;
    task->sortCompleted = sortCompleted;
    task->sortTime = sortTime;
    task->plannedSort = planerSort;
    task->plannedSortTime = planerSortTime;
    task->hasSync = true;
    task->hasChange = false;
    return task;
}

// A deletion flag that was never set counts as not deleted. isReminderOn stays optional here and
// gets its default in toJson.
TaskModel TaskModel::fromEntity(const TaskEntity& task) {
    TaskModel model;
    model.completedTime = task.completedTime;
    model.detail = task.detail;
    model.dueTime = task.dueTime;
    model.importance = task.importance;
    model.isDeleted = task.isDeleted.value_or(false);
    model.isReminderOn = task.isReminderOn;
    model.lastModified = task.lastModified;
    model.links = task.links;
    model.recurrence = task.recurrence;
    model.status = task.status;
    model.taskId = task.taskId;
    model.taskListId = task.taskListId;
    model.title = task.title;
    model.sort = task.sort;
    model.sortCompleted = task.sortCompleted;
    model.sortTime = task.sortTime;
    model.planerSort = task.plannedSort;
    model.planerSortTime = task.plannedSortTime;
    return model;
}

// maxResults is sent as null, so this request puts no page size of its own on the group listing.
WireJson GetTaskGroupRequest::toJson() const { return WireJson{{"maxResults", nullptr}, {"pageToken", out(pageToken)}}; }

// The request key is the plural "nextPageTokens", while the reply uses "nextPageToken"; the two
// must not be unified.
WireJson GetTasksRequest::toJson() const {
    return WireJson{{"maxResults", out(maxResults)}, {"nextSyncToken", out(nextSyncToken)}, {"nextPageTokens", out(nextPageTokens)}};
}

WireJson TasksUpdateRequest::toJson() const {
    // Starts as an explicit array so that an empty update is sent as [] and not as null. The outer
    // taskListId is null, as each task carries its own.
    WireJson list = WireJson::array();
    for (const TaskModel& model : updateScheduleTaskList) list.push_back(model.toJson());
    return WireJson{{"updateScheduleTaskList", list}, {"taskListId", nullptr}};
}

BaseResponse BaseResponse::fromJson(const WireJson& json) {
    BaseResponse response;
    readBase(response, json);
    return response;
}

// Keeps an unknown success as null, apart from false.
WireJson BaseResponse::toJson() const {
    return WireJson{{"success", success ? WireJson(*success) : WireJson()}, {"errorCode", out(errorCode)}, {"errorMsg", out(errorMsg)}};
}

BindStatusResponse BindStatusResponse::fromJson(const WireJson& json) {
    BindStatusResponse response;
    readBase(response, json);
    response.bindStatus = boolean(json, "bindStatus");
    response.bindValue = text(json, "bindValue");
    return response;
}

InsertTaskListResponse InsertTaskListResponse::fromJson(const WireJson& json) {
    InsertTaskListResponse response;
    readBase(response, json);
    response.taskListId = text(json, "taskListId");
    return response;
}

InsertTaskResponse InsertTaskResponse::fromJson(const WireJson& json) {
    InsertTaskResponse response;
    readBase(response, json);
    response.taskId = text(json, "taskId");
    return response;
}

// Missing values appear as the word null, for example {errorCode: null, errorMsg: null, success:
// true, taskId: t1}. Text is not quoted or escaped, so the result is no JSON and cannot be parsed
// back reliably.
QString InsertTaskResponse::toMapText() const {
    return QStringLiteral("{errorCode: %1, errorMsg: %2, success: %3, taskId: %4}")
        .arg(mapValue(errorCode), mapValue(errorMsg),
             success ? (*success ? QStringLiteral("true") : QStringLiteral("false")) : QStringLiteral("null"), mapValue(taskId));
}

// The token for the next page is named "pageToken" here and "nextPageToken" in the task listing
// below.
TaskGroupListResponse TaskGroupListResponse::fromJson(const WireJson& json) {
    TaskGroupListResponse response;
    readBase(response, json);
    response.scheduleTaskGroup = models<TaskGroupModel>(json, "scheduleTaskGroup");
    response.pageToken = text(json, "pageToken");
    return response;
}

// The sync token is an integer and the page token text; a reply that swaps the kinds throws
// instead of being converted.
TasksResponse TasksResponse::fromJson(const WireJson& json) {
    TasksResponse response;
    readBase(response, json);
    response.nextSyncToken = integer(json, "nextSyncToken");
    response.nextPageToken = text(json, "nextPageToken");
    response.scheduleTask = models<TaskModel>(json, "scheduleTask");
    return response;
}

}  // namespace iw::calendar
