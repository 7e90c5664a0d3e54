#pragma once
// NetDatasource: the to-do API with the per-call "channel" header (push_service::channel of the
// session token, the tablet-link client id and the push socket's random code, built afresh for
// every call), the success rule (only "success" true counts) and the paging of the listings.
//
// - getTaskGroupList: every page from the token on; null when any page is unsuccessful or
//   fails, never a partial list. An empty page ends the listing, whatever token it carries.
// - getAllTask: pages while a non-empty "nextPageToken" comes back, each asking with the
//   previous reply's "nextSyncToken" and its token as "nextPageTokens"; an unsuccessful page
//   throws TodoListingError, other errors of the call pass through.
// - A token repeated, or more than maxListedRecords records, ends either listing as unavailable
//   (a server paging for ever would otherwise never end).
// - Updates and deletes answer whether "success" was true (and print the error to the debug
//   console when not); inserts and the bind status hand back the reply.
// UI thread. The sign-in and device stores come from the dependency registry at each call.

#include "calendar/data/net/calendar_api_service.h"

#include <functional>
#include <memory>

namespace iw::calendar {

// An unsuccessful task listing (or one that pages for ever).
class TodoListingError : public IwError {
public:
    using IwError::IwError;
};

inline constexpr std::size_t maxListedRecords = 100000;

class NetDatasource {
public:
    using RandomCodeSource = std::function<QString()>;

    // Without a source the code comes from SocketManagerClient::_getInstance().
    explicit NetDatasource(std::shared_ptr<CalendarApiService> api, RandomCodeSource randomCode = {});

    QString channel() const;

    QCoro::Task<BindStatusResponse> getBindStatus();
    QCoro::Task<std::optional<std::vector<TaskGroupModel>>> getTaskGroupList(std::optional<QString> pageToken);
    QCoro::Task<InsertTaskListResponse> addTaskGroup(TaskGroupModel model);
    QCoro::Task<bool> updateTaskGroup(TaskGroupModel model);
    QCoro::Task<bool> deleteTaskGroup(QString taskListId);
    QCoro::Task<std::vector<TaskModel>> getAllTask(QString maxResults, std::optional<std::int64_t> syncToken,
                                                   std::optional<QString> pageToken);
    QCoro::Task<InsertTaskResponse> addTask(TaskModel model);
    QCoro::Task<bool> updateTasks(std::vector<TaskModel> models);
    QCoro::Task<bool> deleteTask(QString taskId);

private:
    QCoro::Task<std::vector<TaskGroupModel>> listGroups(std::optional<QString> pageToken);

    std::shared_ptr<CalendarApiService> api_;
    RandomCodeSource randomCode_;
};

}  // namespace iw::calendar
