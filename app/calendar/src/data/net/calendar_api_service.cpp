/*
 * Maps each calendar operation to one HTTP request and parses the JSON reply into its response
 * type. All requests go through send, which adds the optional channel header and body and insists
 * on a JSON object. Operations that change data pass a channel, while the bind status and the two
 * listings pass none. Whether the server accepted the request is left in the parsed response for
 * the caller to check.
 */
#include "calendar/data/net/calendar_api_service.h"

#include "lib_base/http_manager.h"

#include <QUrl>

namespace iw::calendar {
namespace {

const QString post = QStringLiteral("POST");
const QString put = QStringLiteral("PUT");
const QString del = QStringLiteral("DELETE");

// An id from the cloud as one path segment: nothing in it can reach another path.
QString pathSegment(const QString& id) { return QString::fromLatin1(QUrl::toPercentEncoding(id)); }

}  // namespace

// The parameters are taken by value because they must outlive the suspension: path is used again
// in the error message after the reply has arrived.
QCoro::Task<WireJson> CalendarApiService::send(QString method, QString path, std::optional<QString> channel,
                                               std::optional<WireJson> body) const {
    http::HttpClient& client = HttpManager::_getInstance().client();
    http::HttpRequest request = client.prepare(method, path);
    if (channel) request.setHeader(QStringLiteral("channel"), *channel);
    if (body) request.body = std::move(*body);
    request.responseType = http::ResponseType::json;
    QCoro::Task<http::HttpResponse> sending = client.send(std::move(request));
    const http::HttpResponse response = co_await std::move(sending);
    const auto* json = std::get_if<WireJson>(&response.data);
    if (!json || !json->is_object()) throw TodoWireError(QStringLiteral("the reply of %1 holds no JSON object").arg(path));
    co_return *json;
}

QCoro::Task<BindStatusResponse> CalendarApiService::bindStatus() const {
    QCoro::Task<WireJson> sending = send(post, QStringLiteral("/equipment/bind/status"), std::nullopt, std::nullopt);
    co_return BindStatusResponse::fromJson(co_await std::move(sending));
}

QCoro::Task<TaskGroupListResponse> CalendarApiService::taskListGetAll(GetTaskGroupRequest request) const {
    QCoro::Task<WireJson> sending = send(post, QStringLiteral("/file/schedule/group/all"), std::nullopt, request.toJson());
    co_return TaskGroupListResponse::fromJson(co_await std::move(sending));
}

// Insert and update of a group share one path and differ by the verb, POST here and PUT below.
QCoro::Task<InsertTaskListResponse> CalendarApiService::taskListInsert(TaskGroupModel model, QString channel) const {
    QCoro::Task<WireJson> sending = send(post, QStringLiteral("/file/schedule/group"), channel, model.toJson());
    co_return InsertTaskListResponse::fromJson(co_await std::move(sending));
}

QCoro::Task<BaseResponse> CalendarApiService::taskListUpdate(TaskGroupModel model, QString channel) const {
    QCoro::Task<WireJson> sending = send(put, QStringLiteral("/file/schedule/group"), channel, model.toJson());
    co_return BaseResponse::fromJson(co_await std::move(sending));
}

// The id travels in the path and no body is sent, so the id has to be encoded first.
QCoro::Task<BaseResponse> CalendarApiService::taskListDelete(QString taskListId, QString channel) const {
    QCoro::Task<WireJson> sending = send(del, QStringLiteral("/file/schedule/group/") + pathSegment(taskListId), channel, std::nullopt);
    co_return BaseResponse::fromJson(co_await std::move(sending));
}

QCoro::Task<TasksResponse> CalendarApiService::taskGetAll(GetTasksRequest request) const {
    QCoro::Task<WireJson> sending = send(post, QStringLiteral("/file/schedule/task/all"), std::nullopt, request.toJson());
    co_return TasksResponse::fromJson(co_await std::move(sending));
}

QCoro::Task<InsertTaskResponse> CalendarApiService::taskInsert(TaskModel model, QString channel) const {
    QCoro::Task<WireJson> sending = send(post, QStringLiteral("/file/schedule/task"), channel, model.toJson());
    co_return InsertTaskResponse::fromJson(co_await std::move(sending));
}

// Updates go out as a list, even for a single task; a lone task is a list of one.
QCoro::Task<BaseResponse> CalendarApiService::taskUpdateList(TasksUpdateRequest request, QString channel) const {
    QCoro::Task<WireJson> sending = send(put, QStringLiteral("/file/schedule/task/list"), channel, request.toJson());
    co_return BaseResponse::fromJson(co_await std::move(sending));
}

QCoro::Task<BaseResponse> CalendarApiService::taskDelete(QString taskId, QString channel) const {
    QCoro::Task<WireJson> sending = send(del, QStringLiteral("/file/schedule/task/") + pathSegment(taskId), channel, std::nullopt);
    co_return BaseResponse::fromJson(co_await std::move(sending));
}

}  // namespace iw::calendar
