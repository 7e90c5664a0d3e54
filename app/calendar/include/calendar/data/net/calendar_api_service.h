#pragma once
// The to-do cloud API: nine calls on the shared HTTP client (HttpManager), one per endpoint,
// each under the client's base address, none with a query. The calls that change a record carry
// the "channel" header the caller gives; the to-do client sets no other header (the shared
// interceptor adds the common ones). Replies are read as JSON objects.
//
// Failures reach the caller: the client's HttpError (transport, time-out, status, the
// interceptor's sign-out) and TodoWireError for a reply that is no object or cannot be read.
// UI thread; stateless.

#include "calendar/data/net/todo_models.h"

#include <qcoro/qcorotask.h>

namespace iw::calendar {

class CalendarApiService {
public:
    virtual ~CalendarApiService() = default;

    QCoro::Task<BindStatusResponse> bindStatus() const;
    QCoro::Task<TaskGroupListResponse> taskListGetAll(GetTaskGroupRequest request) const;
    QCoro::Task<InsertTaskListResponse> taskListInsert(TaskGroupModel model, QString channel) const;
    QCoro::Task<BaseResponse> taskListUpdate(TaskGroupModel model, QString channel) const;
    QCoro::Task<BaseResponse> taskListDelete(QString taskListId, QString channel) const;
    QCoro::Task<TasksResponse> taskGetAll(GetTasksRequest request) const;
    QCoro::Task<InsertTaskResponse> taskInsert(TaskModel model, QString channel) const;
    QCoro::Task<BaseResponse> taskUpdateList(TasksUpdateRequest request, QString channel) const;
    QCoro::Task<BaseResponse> taskDelete(QString taskId, QString channel) const;

private:
    // Sends method + path with the optional channel and body; the reply's JSON object.
    QCoro::Task<WireJson> send(QString method, QString path, std::optional<QString> channel, std::optional<WireJson> body) const;
};

}  // namespace iw::calendar
