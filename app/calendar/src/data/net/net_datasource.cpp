#include "calendar/data/net/net_datasource.h"

#include "lib_base/auth_service.h"
#include "lib_base/dependency_registry.h"
#include "lib_base/link_device_storage.h"
#include "lib_base/push_service.h"
#include "lib_base/socket_manager_client.h"

#include <QDebug>
#include <QSet>

namespace iw::calendar {
namespace {

QString errorLine(const char* call, const BaseResponse& reply) {
    // All three values are filled in by one arg call, so a "%1" inside a server message is not
    // expanded again. A reply with code 7 and no message reads "updateTasks failed, error:7,
    // msg:null".
    return QStringLiteral("%1 failed, error:%2, msg:%3")
        .arg(QLatin1String(call), reply.errorCode.value_or(QStringLiteral("null")), reply.errorMsg.value_or(QStringLiteral("null")));
}

// Answers whether the reply succeeded, printing the call's error line when not.
bool succeeded(const char* call, const BaseResponse& reply) {
    if (!reply.isSuccess()) qDebug().noquote() << errorLine(call, reply);
    return reply.isSuccess();
}

// A listing that pages for ever: a token seen before, or too many records.
class EndlessListing : public IwError {
public:
    using IwError::IwError;
};

// Call it just when another page is going to be asked for, with the total gathered so far. If the
// pages return the tokens a, b and a, the third call throws. Exactly maxListedRecords records
// still pass; one more does not.
void checkPaging(QSet<QString>& seenTokens, const QString& token, std::size_t records) {
    if (seenTokens.contains(token)) throw EndlessListing(QStringLiteral("the page token \"%1\" came twice").arg(token));
    if (records > maxListedRecords) throw EndlessListing(QStringLiteral("more than %1 records listed").arg(maxListedRecords));
    seenTokens.insert(token);
}

}  // namespace

NetDatasource::NetDatasource(std::shared_ptr<CalendarApiService> api, RandomCodeSource randomCode)
    : api_(std::move(api)), randomCode_(std::move(randomCode)) {}

// Computed anew for each change, so a new login token or random code takes effect at once. A
// missing token counts as an empty string. AuthService and LinkDeviceStorage must be registered
// beforehand, as both are dereferenced here. An injected randomCode_ takes the place of the socket
// client's code.
QString NetDatasource::channel() const {
    DependencyRegistry& registry = DependencyRegistry::instance();
    const QString token = registry.find<AuthService>()->token().value_or(QString());
    const QString clientId = registry.find<LinkDeviceStorage>()->_getClientId();
    const QString code = randomCode_ ? randomCode_() : SocketManagerClient::_getInstance().getRandomCode();
    return push_service::channel(token, clientId, code);
}

QCoro::Task<BindStatusResponse> NetDatasource::getBindStatus() { return api_->bindStatus(); }

QCoro::Task<std::vector<TaskGroupModel>> NetDatasource::listGroups(std::optional<QString> pageToken) {
    std::vector<TaskGroupModel> groups;
    QSet<QString> seenTokens;
    for (;;) {
        QCoro::Task<TaskGroupListResponse> asking = api_->taskListGetAll(GetTaskGroupRequest{pageToken});
        const TaskGroupListResponse reply = co_await std::move(asking);
        if (!reply.isSuccess()) throw TodoListingError(errorLine("getTaskGroupList", reply));
        // An empty page ends the listing even when it carries a token; getAllTask, in contrast,
        // goes on past an empty page.
        if (reply.scheduleTaskGroup.empty()) break;
        groups.insert(groups.end(), reply.scheduleTaskGroup.begin(), reply.scheduleTaskGroup.end());
        if (!reply.pageToken || reply.pageToken->isEmpty()) break;
        checkPaging(seenTokens, *reply.pageToken, groups.size());
        pageToken = reply.pageToken;
    }
    co_return groups;
}

// Nullopt means the listing failed, an empty vector that there are no groups, and callers must
// keep the two apart. Groups from earlier pages are dropped when a later page fails.
QCoro::Task<std::optional<std::vector<TaskGroupModel>>> NetDatasource::getTaskGroupList(std::optional<QString> pageToken) {
    try {
        QCoro::Task<std::vector<TaskGroupModel>> listing = listGroups(std::move(pageToken));
        // Awaited inside the try block so that an error raised within listGroups is caught here;
        // returning the task itself would let it pass by.
        co_return co_await std::move(listing);
    } catch (const std::exception& error) {
        qDebug().noquote() << "getTaskGroupList unavailable:" << error.what();
        co_return std::nullopt;
    }
}

QCoro::Task<InsertTaskListResponse> NetDatasource::addTaskGroup(TaskGroupModel model) {
    return api_->taskListInsert(std::move(model), channel());
}

QCoro::Task<bool> NetDatasource::updateTaskGroup(TaskGroupModel model) {
    QCoro::Task<BaseResponse> sending = api_->taskListUpdate(std::move(model), channel());
    co_return succeeded("updateTaskList", co_await std::move(sending));
}

QCoro::Task<bool> NetDatasource::deleteTaskGroup(QString taskListId) {
    QCoro::Task<BaseResponse> sending = api_->taskListDelete(std::move(taskListId), channel());
    co_return succeeded("deleteTaskList", co_await std::move(sending));
}

// Gives all pages or throws, never a partial list. Both tokens of a reply go into the next
// request, while maxResults is repeated unchanged.
QCoro::Task<std::vector<TaskModel>> NetDatasource::getAllTask(QString maxResults, std::optional<std::int64_t> syncToken,
                                                             std::optional<QString> pageToken) {
    std::vector<TaskModel> tasks;
    QSet<QString> seenTokens;
    for (;;) {
        QCoro::Task<TasksResponse> asking = api_->taskGetAll(GetTasksRequest{maxResults, syncToken, pageToken});
        const TasksResponse reply = co_await std::move(asking);
        if (!reply.isSuccess()) {
            const QString line = errorLine("getAllTask", reply);
            qDebug().noquote() << line;
            throw TodoListingError(line);
        }
        tasks.insert(tasks.end(), reply.scheduleTask.begin(), reply.scheduleTask.end());
        if (!reply.nextPageToken || reply.nextPageToken->isEmpty()) break;
        // Rewrapped so that a listing without end reaches callers as the same error type as a
        // refused one.
        try {
            checkPaging(seenTokens, *reply.nextPageToken, tasks.size());
        } catch (const EndlessListing& endless) {
            throw TodoListingError(QStringLiteral("getAllTask unavailable: ") + QString::fromUtf8(endless.what()));
        }
        // Replaced even when the reply has no sync token, in which case the next request sends
        // null.
        syncToken = reply.nextSyncToken;
        pageToken = reply.nextPageToken;
    }
    co_return tasks;
}

QCoro::Task<InsertTaskResponse> NetDatasource::addTask(TaskModel model) { return api_->taskInsert(std::move(model), channel()); }

QCoro::Task<bool> NetDatasource::updateTasks(std::vector<TaskModel> models) {
    QCoro::Task<BaseResponse> sending = api_->taskUpdateList(TasksUpdateRequest{std::move(models)}, channel());
    co_return succeeded("updateTasks", co_await std::move(sending));
}

QCoro::Task<bool> NetDatasource::deleteTask(QString taskId) {
    QCoro::Task<BaseResponse> sending = api_->taskDelete(std::move(taskId), channel());
    co_return succeeded("deleteTask", co_await std::move(sending));
}

}  // namespace iw::calendar
