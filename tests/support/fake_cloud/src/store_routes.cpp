// The object store under "/store/<key>": OPTIONS for preflight, PUT to store (an upload
// application's object only with its put authorization), GET to read back.

#include "wire.h"

namespace iw::test::fake_cloud {
namespace {

const std::string storePrefix = "/store/";

std::string keyOf(const RecordedRequest& request) { return request.path.substr(storePrefix.size()); }

ScriptedResponse options(const RouteRequest&, CloudModel&) {
    ScriptedResponse answer(200, "");
    answer.headers.emplace("Allow", "OPTIONS, GET, PUT");
    return answer;
}

ScriptedResponse put(const RouteRequest& request, CloudModel& model) {
    // An object of an upload application takes only the authorization issued with it.
    const std::string key = keyOf(request.http);
    for (const UploadApplication& application : model.uploads) {
        if (application.innerName == key && request.http.header("Authorization") != application.putAuthorization)
            return ScriptedResponse(403, "<Error><Code>AccessDenied</Code></Error>");
    }
    model.objects[keyOf(request.http)] = request.http.body;
    ScriptedResponse answer(200, "");
    answer.headers.emplace("ETag", "\"" + md5Hex(request.http.body) + "\"");
    return answer;
}

ScriptedResponse get(const RouteRequest& request, CloudModel& model) {
    const auto found = model.objects.find(keyOf(request.http));
    if (found == model.objects.end()) return ScriptedResponse(404, "<Error><Code>NoSuchKey</Code></Error>");
    ScriptedResponse answer(200, found->second);
    answer.contentType = "application/octet-stream";
    return answer;
}

}  // namespace

RouteSet storeRoutes() {
    return {
        {"OPTIONS", storePrefix, Access::open, options, true},
        {"PUT", storePrefix, Access::open, put, true},
        {"GET", storePrefix, Access::open, get, true},
    };
}

}  // namespace iw::test::fake_cloud
