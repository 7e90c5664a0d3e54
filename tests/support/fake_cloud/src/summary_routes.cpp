// The knowledge sync's summary API: entries (summaries), knowledge bases (summary groups) and
// tags per user, stored as sent with the server's id and owner added; the three lists paged with
// "currentPage", "pageSize", "totalPages" and "totalRecords". Every route needs the user's token
// and the device's channel.

#include "upload_fields.h"
#include "wire.h"

#include <algorithm>

namespace iw::test::fake_cloud {
namespace {

using wire::integer;

// Indexing makes an empty store for a user seen for the first time, so the lists start empty
// instead of failing. The result is a reference, and changes through it stay in the model.
SummaryModel::Store& storeOf(const RouteRequest& request, CloudModel& model) { return model.summary.byUser[request.user->userId]; }

// The page (from 1) of the rows, in the paging block around the list key.
ScriptedResponse paged(const std::vector<Json>& rows, const Json& body, const char* listKey) {
    const std::int64_t total = static_cast<std::int64_t>(rows.size());
    // Without a "size" all rows fit on one page. The lower bound of 1 keeps the division below
    // from dividing by zero, also when there are no rows.
    const std::int64_t size = std::max<std::int64_t>(1, integer(body, "size", total == 0 ? 1 : total));
    const std::int64_t page = std::max<std::int64_t>(1, integer(body, "page", 1));
    Json list = Json::array();
    // With 5 rows, size 2 and page 3, i runs from 4 to below 5 and gives one row, while totalPages
    // is (5 + 1) / 2 = 3. A page past the end gives an empty list, not a refusal.
    for (std::int64_t i = (page - 1) * size; i < std::min(total, page * size); ++i) list.push_back(rows[static_cast<std::size_t>(i)]);
    return wire::flat(Json{{"currentPage", page}, {"pageSize", size}, {listKey, list},
                           {"totalPages", (total + size - 1) / size}, {"totalRecords", total}});
}

// Works on its own copy of the body and overwrites any "id" or "userId" the client sent. The
// counter is shared by summaries, groups and tags of all users, so an id handed out here is not
// reused for another kind.
Json stored(Json record, const RouteRequest& request, CloudModel& model) {
    record["id"] = model.summary.nextId++;
    record["userId"] = request.user->userId;
    return record;
}

std::vector<Json>::iterator byId(std::vector<Json>& rows, std::int64_t id) {
    // A row without an id counts as -1, the same value callers pass for a missing id; the lookup
    // therefore relies on stored rows having an id other than -1, which stored gives them.
    return std::find_if(rows.begin(), rows.end(), [&](const Json& row) { return row.value("id", std::int64_t{-1}) == id; });
}

ScriptedResponse noSummary() { return wire::refused("E0600", "No such summary."); }

ScriptedResponse updated(std::vector<Json>& rows, const Json& body, bool echo) {
    const auto found = byId(rows, integer(body, "id", -1));
    if (found == rows.end()) return noSummary();
    // A merge, not a replacement: keys absent from the body keep their old value, and a key sent
    // as null is stored as null instead of being dropped.
    for (const auto& [key, value] : body.items()) (*found)[key] = value;
    return echo ? wire::flat(*found) : wire::flat();
}

ScriptedResponse removed(std::vector<Json>& rows, const Json& body) {
    const auto found = byId(rows, integer(body, "id", -1));
    if (found == rows.end()) return noSummary();
    // Only this one row goes. Deleting a group leaves the summaries that name it as their parent
    // in place.
    rows.erase(found);
    return wire::flat();
}

// All summary routes share the token and device header demands set here, so a change reaches every
// one of them.
Route summaryRoute(std::string method, std::string path, std::function<ScriptedResponse(const RouteRequest&, CloudModel&)> handle) {
    return Route{std::move(method), std::move(path), Access::token, std::move(handle), false, true, true};
}

}  // namespace

RouteSet summaryRoutes() {
    return {
        summaryRoute("POST", "file/query/summary/id", [](const RouteRequest& request, CloudModel& model) {
            std::vector<Json> rows;
            // Rows come back in the order of the ids asked for; unknown ids are left out without
            // an error, and a repeated id gives its row twice. An id that is not an integer
            // becomes -1 and so finds nothing.
            for (const Json& id : request.body.value("ids", Json::array())) {
                SummaryModel::Store& store = storeOf(request, model);
                const auto found = byId(store.summaries, id.is_number_integer() ? id.get<std::int64_t>() : -1);
                if (found != store.summaries.end()) rows.push_back(*found);
            }
            return wire::flat(Json{{"summaryDOList", rows}});
        }),
        summaryRoute("POST", "file/query/summary", [](const RouteRequest& request, CloudModel& model) {
            // An empty parent means no filter. Otherwise a row without the field compares as null,
            // which equals no text, so it is left out.
            const std::string parent = wire::text(request.body, "parentUniqueIdentifier");
            std::vector<Json> rows;
            for (const Json& row : storeOf(request, model).summaries)
                if (parent.empty() || row.value("parentUniqueIdentifier", Json()) == parent) rows.push_back(row);
            return paged(rows, request.body, "summaryDOList");
        }),
        summaryRoute("POST", "file/query/summary/hash", [](const RouteRequest& request, CloudModel& model) {
            std::vector<Json> rows;
            // "id" and "userId" are indexed directly because stored sets them on each row it
            // makes; the hashes are optional and go out as null when absent. The handwriting hash
            // is stored as "handwriteMD5" but answered as "handwriteMd5".
            for (const Json& row : storeOf(request, model).summaries)
                rows.push_back(Json{{"id", row["id"]}, {"md5Hash", row.value("md5Hash", Json())}, {"userId", row["userId"]},
                                    {"handwriteMd5", row.value("handwriteMD5", Json())}});
            return paged(rows, request.body, "summaryInfoVOList");
        }),
        summaryRoute("POST", "file/query/summary/group", [](const RouteRequest& request, CloudModel& model) {
            return paged(storeOf(request, model).groups, request.body, "summaryDOList");
        }),
        summaryRoute("GET", "file/query/summary/tag", [](const RouteRequest& request, CloudModel& model) {
            // Tags are answered whole, without the paging block that the summaries and groups get.
            return wire::flat(Json{{"summaryTagDOList", storeOf(request, model).tags}});
        }),
        summaryRoute("POST", "file/add/summary", [](const RouteRequest& request, CloudModel& model) {
            // Kept as a local copy so that the new id can still be read for the answer after the
            // row has gone into the list.
            const Json row = stored(request.body, request, model);
            storeOf(request, model).summaries.push_back(row);
            return wire::flat(Json{{"id", row["id"]}});
        }),
        summaryRoute("POST", "file/add/summary/group", [](const RouteRequest& request, CloudModel& model) {
            const Json row = stored(request.body, request, model);
            storeOf(request, model).groups.push_back(row);
            return wire::flat(Json{{"id", row["id"]}});
        }),
        summaryRoute("POST", "file/add/summary/tag", [](const RouteRequest& request, CloudModel& model) {
            const Json row = stored(request.body, request, model);
            storeOf(request, model).tags.push_back(row);
            return wire::flat(Json{{"id", row["id"]}});
        }),
        summaryRoute("PUT", "file/update/summary", [](const RouteRequest& request, CloudModel& model) {
            return updated(storeOf(request, model).summaries, request.body, false);
        }),
        summaryRoute("PUT", "file/update/summary/group", [](const RouteRequest& request, CloudModel& model) {
            // The group update is the one that echoes the whole merged row; summaries and tags
            // answer without it.
            return updated(storeOf(request, model).groups, request.body, true);
        }),
        summaryRoute("PUT", "file/update/summary/tag", [](const RouteRequest& request, CloudModel& model) {
            return updated(storeOf(request, model).tags, request.body, false);
        }),
        summaryRoute("DELETE", "file/delete/summary", [](const RouteRequest& request, CloudModel& model) {
            return removed(storeOf(request, model).summaries, request.body);
        }),
        summaryRoute("DELETE", "file/delete/summary/group", [](const RouteRequest& request, CloudModel& model) {
            return removed(storeOf(request, model).groups, request.body);
        }),
        summaryRoute("DELETE", "file/delete/summary/tag", [](const RouteRequest& request, CloudModel& model) {
            return removed(storeOf(request, model).tags, request.body);
        }),
        // The summary's handwriting object, served by the download route set's store route.
        summaryRoute("POST", "file/download/summary", [](const RouteRequest& request, CloudModel& model) {
            std::vector<Json>& summaries = storeOf(request, model).summaries;
            const auto found = byId(summaries, integer(request.body, "id", -1));
            if (found == summaries.end()) return noSummary();
            // The address is built from the row's own "handwriteInnerName"; a row lacking that key
            // gives an address with no name after "/download/".
            return wire::flat(Json{{"url", model.origin + "/download/" + found->value("handwriteInnerName", std::string())}});
        }),
        // The upload of a handwriting file, answered by UploadModel as the file sync's is; the
        // S3 PUT's address comes as "s3Url".
        summaryRoute("POST", "file/upload/apply/summary", [](const RouteRequest&, CloudModel& model) {
            // A fresh id makes each application's key its own, so two uploads for the same summary
            // do not share an object.
            const std::string key = "summary-" + model.newId();
            Json fields = uploadApplicationFields(model.upload, key, "objects/" + key);
            // The address is added under the second name only when the fields carry an S3
            // authorization; "url" stays as well.
            if (fields.contains("s3Authorization")) fields["s3Url"] = fields["url"];
            ScriptedResponse answer = wire::flat(fields);
            answer.headers.emplace("Date", httpDateNow());
            return answer;
        }),
    };
}

}  // namespace iw::test::fake_cloud
