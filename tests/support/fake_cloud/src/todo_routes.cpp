// The to-do side of the API over CloudModel::todo: task lists and tasks, listed in pages,
// created, changed and deleted as the client sends them. Each route needs the token; those that
// change a record also check "channel" as the file-sync set does.

#include "wire.h"

#include <algorithm>

namespace iw::test::fake_cloud {

// Searches in stored order and returns a pointer into groups, or null when no record has the id. A
// deleted record is found as well, since "isDeleted" is not looked at, so an insert or update can
// bring it back. Adding to or erasing from groups can leave the pointer dangling, so use it at
// once.
Json* TodoModel::group(const std::string& taskListId) {
    for (Json& g : groups)
        if (wire::text(g, "taskListId") == taskListId) return &g;
    return nullptr;
}

// Works as group() does, over tasks and "taskId", with the same limits on the pointer.
Json* TodoModel::task(const std::string& taskId) {
    for (Json& t : tasks)
        if (wire::text(t, "taskId") == taskId) return &t;
    return nullptr;
}

namespace {

// Any value but the text "N" counts as deleted, and so does a missing field. A task is stored just
// as the client sent it, so one sent without "isDeleted" is left out of liveTasks() though
// listTasks still returns it.
bool isTombstone(const Json& record) { return !record.contains("isDeleted") || record["isDeleted"] != "N"; }

// The result holds copies, so changing them leaves the model as it is.
std::vector<Json> live(const std::vector<Json>& records) {
    std::vector<Json> kept;
    std::copy_if(records.begin(), records.end(), std::back_inserter(kept), [](const Json& r) { return !isTombstone(r); });
    return kept;
}

}  // namespace

std::vector<Json> TodoModel::liveGroups() const { return live(groups); }
std::vector<Json> TodoModel::liveTasks() const { return live(tasks); }

// Deleting over the API just marks a record; this is the step that drops it from the lists.
// Pointers taken earlier from group() or task() must not be used afterwards.
void TodoModel::purgeTombstones() {
    std::erase_if(groups, isTombstone);
    std::erase_if(tasks, isTombstone);
}

namespace {

// Leaves the status at its default of 200, so the client learns of the failure from "success" and
// "errorCode" in the body.
ScriptedResponse notFound() { return wire::refused("E0504", "No such record."); }

// The page of records from the token (an offset) on, with the token of the next page ("" at the
// end, or the repeating knob's).
std::pair<Json, std::string> page(const TodoModel& todo, const std::vector<Json>& records, const std::string& token, std::size_t size) {
    std::size_t from = 0;
    try {
        // An empty token asks for the first page; "20" starts at the record with index 20.
        from = token.empty() ? 0 : std::stoul(token);
    } catch (const std::exception&) {
        // A token that is no number starts past the last record, which gives an empty page and an
        // empty next token, so a client's paging ends there.
        from = records.size();
    }
    // With the repeating knob set, every request gets the first page and the same token again,
    // whatever token it sent. A client that simply follows tokens would go round for ever.
    if (todo.repeatedPageToken) from = 0;
    Json items = Json::array();
    for (std::size_t i = from; i < records.size() && i < from + size; ++i) {
        Json record = records[i];
        // The key is taken out of the copy, so the stored record keeps it and later answers are
        // whole again once the knob is cleared.
        if (todo.omittedKey) record.erase(*todo.omittedKey);
        items.push_back(std::move(record));
    }
    // With 45 records and a size of 20, the pages start at 0, 20 and 40 and hand out "20", "40"
    // and "". When the records end exactly at the page's end the token is empty too, so no empty
    // extra page follows.
    std::string next = from + size < records.size() ? std::to_string(from + size) : std::string();
    if (todo.repeatedPageToken) next = *todo.repeatedPageToken;
    return {items, next};
}

// The scripted id replaces the client's for one insert and is then cleared. Lists and tasks share
// it, so whichever insert comes first takes it.
std::string takeInsertId(TodoModel& todo, const std::string& sent) {
    if (!todo.nextInsertId) return sent;
    std::string id = *todo.nextInsertId;
    todo.nextInsertId.reset();
    return id;
}

// A list as the cloud keeps and answers it: the client's fields, the owner's id and the
// deletion mark as text.
Json groupRecord(const Json& sent, std::int64_t userId) {
    const auto deleted = sent.find("isDeleted");
    // Only the boolean true marks the list deleted. A missing field, or a text such as "Y", gives
    // "N".
    const bool isDeleted = deleted != sent.end() && deleted->is_boolean() && deleted->get<bool>();
    // Fields the client left out are stored as null, and fields not named here are dropped. The
    // owner comes from the signed-in user, not from the body.
    return Json{{"taskListId", sent.value("taskListId", Json())}, {"userId", userId},
                {"title", sent.value("title", Json())},           {"lastModified", sent.value("lastModified", Json())},
                {"createTime", sent.value("createTime", Json())}, {"isDeleted", isDeleted ? "Y" : "N"}};
}

ScriptedResponse listGroups(const RouteRequest& request, CloudModel& model) {
    // Pages over the whole store, so deleted lists go out too, marked "Y". The page size is the
    // model's; the client has no say in it.
    const auto [items, next] = page(model.todo, model.todo.groups, wire::text(request.body, "pageToken"), model.todo.groupPageSize);
    return wire::flat(Json{{"scheduleTaskGroup", items}, {"pageToken", next}});
}

ScriptedResponse insertGroup(const RouteRequest& request, CloudModel& model) {
    Json record = groupRecord(request.body, request.user->userId);
    // Set after the record is built, so that a scripted id wins over the one sent. The answer
    // below carries the stored id, which the client has to take over.
    record["taskListId"] = takeInsertId(model.todo, wire::text(request.body, "taskListId"));
    // An insert with a known id replaces that record in place, so sending it twice does not make
    // two lists.
    if (Json* existing = model.todo.group(record["taskListId"])) *existing = record;
    else model.todo.groups.push_back(record);
    return wire::flat(Json{{"taskListId", record["taskListId"]}});
}

// Replaces the whole record rather than merging: a title left out of the request becomes null.
ScriptedResponse updateGroup(const RouteRequest& request, CloudModel& model) {
    Json* existing = model.todo.group(wire::text(request.body, "taskListId"));
    if (!existing) return notFound();
    *existing = groupRecord(request.body, request.user->userId);
    return wire::flat();
}

ScriptedResponse deleteGroup(const RouteRequest& request, CloudModel& model) {
    // The id is the end of the request's path, which is why this route is registered with takesId.
    Json* existing = model.todo.group(routeSuffix(request.http));
    if (!existing) return notFound();
    (*existing)["isDeleted"] = "Y";
    return wire::flat();
}

ScriptedResponse listTasks(const RouteRequest& request, CloudModel& model) {
    // Stands when "maxResults" is missing, is not a text, or cannot be read as a number. A JSON
    // number counts as missing here, because wire::text takes texts alone.
    std::size_t size = 20;
    try {
        // At least one record per page: with a size of 0 the next token would equal the current
        // one and paging would never move on.
        size = std::max<std::size_t>(1, std::stoul(wire::text(request.body, "maxResults")));
    } catch (const std::exception&) {
    }
    // The request carries its token under "nextPageTokens", while the answer gives it under
    // "nextPageToken".
    const auto [items, next] = page(model.todo, model.todo.tasks, wire::text(request.body, "nextPageTokens"), size);
    return wire::flat(Json{{"nextSyncToken", model.baseTime}, {"nextPageToken", next}, {"scheduleTask", items}});
}

ScriptedResponse insertTask(const RouteRequest& request, CloudModel& model) {
    // The body is kept whole, with any fields the model knows nothing of, unlike a list, which
    // groupRecord rebuilds.
    Json record = request.body;
    record["taskId"] = takeInsertId(model.todo, wire::text(request.body, "taskId"));
    // As with lists, a known id is replaced in place and keeps its position in the pages.
    if (Json* existing = model.todo.task(record["taskId"])) *existing = record;
    else model.todo.tasks.push_back(record);
    return wire::flat(Json{{"taskId", record["taskId"]}});
}

ScriptedResponse updateTasks(const RouteRequest& request, CloudModel& model) {
    const auto list = request.body.find("updateScheduleTaskList");
    if (list == request.body.end() || !list->is_array()) return wire::refused("E0400", "updateScheduleTaskList is required");
    // Tasks are replaced one by one, and the first unknown id ends the call. If the second of
    // three is unknown, the first is already changed and the third is left as it was.
    for (const Json& sent : *list) {
        Json* existing = model.todo.task(wire::text(sent, "taskId"));
        if (!existing) return notFound();
        *existing = sent;
    }
    return wire::flat();
}

ScriptedResponse deleteTask(const RouteRequest& request, CloudModel& model) {
    // The mark alone changes; the task stays in the store and in the pages until
    // purgeTombstones().
    Json* existing = model.todo.task(routeSuffix(request.http));
    if (!existing) return notFound();
    (*existing)["isDeleted"] = "Y";
    return wire::flat();
}

// Fills in what the to-do routes share. The caller states whether "channel" is checked and whether
// the path goes on with a record's id after the given part.
Route todoRoute(const char* method, const char* path, decltype(Route::handle) handle, bool channel, bool takesId = false) {
    Route route{method, path, Access::token, std::move(handle)};
    route.channel = channel;
    route.takesId = takesId;
    return route;
}

}  // namespace

// The two listing calls change nothing and so pass false for channel; the other six pass true.
// Both DELETE routes also take an id from the path.
RouteSet todoRoutes() {
    return {
        todoRoute("POST", "file/schedule/group/all", listGroups, false),
        todoRoute("POST", "file/schedule/group", insertGroup, true),
        todoRoute("PUT", "file/schedule/group", updateGroup, true),
        todoRoute("DELETE", "file/schedule/group", deleteGroup, true, true),
        todoRoute("POST", "file/schedule/task/all", listTasks, false),
        todoRoute("POST", "file/schedule/task", insertTask, true),
        todoRoute("PUT", "file/schedule/task/list", updateTasks, true),
        todoRoute("DELETE", "file/schedule/task", deleteTask, true, true),
    };
}

}  // namespace iw::test::fake_cloud
