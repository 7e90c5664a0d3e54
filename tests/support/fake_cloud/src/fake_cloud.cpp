/*
 * Answers HTTP requests from the model and lets tests inject failures at chosen points. Requests
 * reach dispatch, which finds the route, applies armed faults, checks headers and token, runs the
 * route's handler and finally shapes the answer. One mutex guards routes, faults and counters and
 * is held while a handler runs, so handlers run one at a time. Waiting for a release gives the
 * mutex up, so tests can still arm faults, count and release.
 */
#include "fake_cloud/fake_cloud.h"

#include "test_support/wait_until.h"
#include "wire.h"

#include <algorithm>
#include <regex>

namespace iw::test::fake_cloud {
namespace {

const std::string apiPrefix = "/api/";

// The id must be "WINDOWS_" and a lowercase hex UUID, with nothing before or after it; uppercase
// digits fail.
bool hasDeviceHeaders(const RecordedRequest& request) {
    static const std::regex equipment("WINDOWS_[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}");
    return !request.header("version").empty() && std::regex_match(request.header("equipmentNo"), equipment) &&
           request.header("platform") == "WINDOWS";
}

// The client id of the device: from the "equipmentNo" header, else from the body's.
std::string clientIdOf(const RecordedRequest& request, const Json& body) {
    // The header writes the prefix with an underscore and the body with a hyphen. Both are 8
    // characters long, hence substr(8) in either case. An empty result means that neither form was
    // found.
    const std::string header = request.header("equipmentNo");
    if (header.rfind("WINDOWS_", 0) == 0) return header.substr(8);
    const std::string field = wire::text(body, "equipmentNo");
    return field.rfind("WINDOWS-", 0) == 0 ? field.substr(8) : std::string();
}

// The channel is token, "_WINDOWS", client id, "_" and a tail that must not be empty. For token
// "t" and client "c", "t_WINDOWSc_5" fits and "t_WINDOWSc_" does not.
bool channelMatches(const RecordedRequest& request, const Json& body) {
    const std::string clientId = clientIdOf(request, body);
    if (clientId.empty()) return false;
    const std::string expected = request.header("x-access-token") + "_WINDOWS" + clientId + "_";
    const std::string channel = request.header("channel");
    if (channel.rfind(expected, 0) != 0 || channel.size() == expected.size()) return false;
    // A body need not carry equipmentNo, but if it does, it must name the same device as the
    // header.
    return !body.is_object() || !body.contains("equipmentNo") || wire::text(body, "equipmentNo") == "WINDOWS-" + clientId;
}

}  // namespace

// "/api/file/upload/apply" gives "apply". Without a slash rfind gives npos, adding 1 wraps to 0,
// and the whole path comes back.
std::string routeSuffix(const RecordedRequest& request) { return request.path.substr(request.path.rfind('/') + 1); }

FakeCloud::FakeCloud(std::string signingKey) : signingKey_(std::move(signingKey)) {
    model_.origin = server_.baseUrl();
    // The order counts, because routeFor takes the first route that fits. The same holds for
    // routes a test adds later: they cannot replace one listed here.
    for (RouteSet set : {accountRoutes(), driveRoutes(), storeRoutes(), fileSyncRoutes(), downloadRoutes(), uploadRoutes(),
                         privateCloudRoutes(), summaryRoutes(), todoRoutes()})
        addRoutes(std::move(set));
    server_.otherwise([this](const RecordedRequest& request) { return dispatch(request); });
}

FakeCloud::~FakeCloud() {
    {
        // Set under the mutex so that a request just about to wait in holdBeforeModel cannot miss
        // it. Woken requests end with 503; without this they would wait on for a release that
        // never comes.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    numberedReleased_.notify_all();
}

QString FakeCloud::baseUrl() const { return QString::fromStdString(server_.baseUrl() + apiPrefix); }

void FakeCloud::addRoutes(RouteSet routes) {
    std::lock_guard lock(mutex_);
    for (Route& route : routes) routes_.push_back(std::move(route));
}

// The path is the route's own, such as "file/recycle/revert", without "/api/". Of several faults
// for one route the one armed first is used, so a lasting one hides those armed after it.
void FakeCloud::setFault(const std::string& method, const std::string& path, Fault fault, Times times) {
    std::lock_guard lock(mutex_);
    faults_.push_back({method, path, std::move(fault), times});
}

void FakeCloud::setNumberedFault(NumberedFault fault) {
    std::lock_guard lock(mutex_);
    numbered_.push_back({std::move(fault), 0});
}

int FakeCloud::heldNumbered() const {
    std::lock_guard lock(mutex_);
    // Adds the two places a request can be held: before the model, waiting in holdBeforeModel, and
    // after it, with the finished answer held by the server.
    return heldBefore_ + server_.heldCount();
}

// Lets go of everything held so far. With apply the requests held before the model go on to their
// handler, without it they get 503. Answers held by the server have already changed the model, so
// apply makes no difference to them.
void FakeCloud::releaseNumbered(bool apply) {
    {
        std::lock_guard lock(mutex_);
        applyReleased_ = apply;
        ++numberedReleases_;
    }
    numberedReleased_.notify_all();
    server_.releaseHeld();
}

int FakeCloud::firedNumbered() const {
    std::lock_guard lock(mutex_);
    return fired_;
}

int FakeCloud::firedNumbered(NumberedFault::Kind kind) const {
    std::lock_guard lock(mutex_);
    const auto found = firedByKind_.find(kind);
    return found == firedByKind_.end() ? 0 : found->second;
}

void FakeCloud::clearNumbered() {
    std::lock_guard lock(mutex_);
    // Drops only faults that have not fired. The fired counts stay, and requests already held
    // still need releaseNumbered.
    numbered_.clear();
}

// Call with the mutex held. An empty path fits any route and an empty token any caller. Each fault
// counts its own matches, and once one fires the faults behind it do not count that request.
std::optional<NumberedFault> FakeCloud::takeNumbered(const RecordedRequest& request, const std::string& path) {
    for (auto it = numbered_.begin(); it != numbered_.end(); ++it) {
        const bool matches = (it->fault.path.empty() || (it->fault.method == request.method && it->fault.path == path)) &&
                             (it->fault.token.empty() || request.header("x-access-token") == it->fault.token);
        // The count goes up only on a match, thanks to the short circuit. With k = 3 the first two
        // matches give 1 and 2 and are passed over; the third fires.
        if (!matches || ++it->seen < it->fault.k) continue;
        NumberedFault fault = it->fault;
        numbered_.erase(it);
        ++fired_;
        ++firedByKind_[fault.kind];
        return fault;
    }
    return std::nullopt;
}

bool FakeCloud::holdBeforeModel(std::unique_lock<std::mutex>& lock) {
    ++heldBefore_;
    // Remembering the counter ties the wait to the next release: a request that arrives after a
    // release is not let through by it, and a spurious wakeup changes nothing. wait gives up the
    // mutex, which releaseNumbered needs.
    const std::uint64_t seen = numberedReleases_;
    numberedReleased_.wait(lock, [&] { return stopping_ || numberedReleases_ != seen; });
    --heldBefore_;
    return !stopping_ && applyReleased_;
}

// Compares n with the server's whole request log, not with requests since this call. It leaves the
// mutex alone, so dispatch can go on meanwhile.
bool FakeCloud::waitForRequests(std::size_t n) const {
    return waitUntil([&] { return server_.requests().size() >= n; });
}

const Route* FakeCloud::routeFor(const RecordedRequest& request, std::string* routePath) const {
    for (const Route& route : routes_) {
        if (route.method != request.method) continue;
        const std::string full = apiPrefix + route.path;
        // An id route needs exactly one more non-empty segment: for "a/b", "/api/a/b/7" fits, but
        // "/api/a/b", "/api/a/b/" and "/api/a/b/7/c" do not.
        const bool withId = route.takesId && request.path.size() > full.size() + 1 && request.path.rfind(full + "/", 0) == 0 &&
                            request.path.find('/', full.size() + 1) == std::string::npos;
        // Prefix routes are compared with the raw path, without "/api/", since object addresses
        // are built directly on the model's origin.
        if (route.isPrefix ? request.path.rfind(route.path, 0) == 0 : (route.takesId ? withId : request.path == full)) {
            *routePath = route.path;
            return &route;
        }
    }
    return nullptr;
}

std::optional<Fault> FakeCloud::takeFault(const std::string& method, const std::string& path) {
    const auto found = std::find_if(faults_.begin(), faults_.end(), [&](const ArmedFault& armed) {
        return armed.method == method && armed.path == path;
    });
    if (found == faults_.end()) return std::nullopt;
    Fault fault = found->fault;
    if (found->times == Times::once) faults_.erase(found);
    return fault;
}

// Gives the first refusal that applies, or nothing if the handler may run. The user is set only on
// token routes; elsewhere it stays null and handlers must not rely on it.
std::optional<ScriptedResponse> FakeCloud::refusal(const Route& route, const RecordedRequest& request, const Json& body, CloudUser** user) {
    if (route.isPrefix) return std::nullopt;  // the object store knows no device headers
    if (route.deviceHeaders && !hasDeviceHeaders(request))
        return wire::refused("E0400", "version, equipmentNo and platform are required", 400);
    if (route.access == Access::token) {
        *user = model_.userByToken(request.header("x-access-token"));
        if (!*user) return wire::refused("E0401", "token invalid", 401);
    }
    if (route.channel && !channelMatches(request, body))
        return wire::refused("E0402", "channel or equipmentNo does not fit the device", 400);
    if (route.access == Access::signature) {
        // The signature covers the body's equipmentNo and the X-Timestamp header joined by "|", so
        // changing either one invalidates it.
        const std::string message = wire::text(body, "equipmentNo") + "|" + request.header("X-Timestamp");
        if (request.header("X-Signature") != hmacSha256Hex(signingKey_, message)) return wire::refused("E0403", "signature invalid", 403);
    }
    return std::nullopt;
}

ScriptedResponse FakeCloud::dispatch(const RecordedRequest& request) {
    // A unique_lock, because holdBeforeModel has to release it while it waits.
    std::unique_lock lock(mutex_);
    std::string routePath;
    const Route* route = routeFor(request, &routePath);
    if (!route) return ScriptedResponse(404, R"({"success":false,"errorCode":"E0404","errorMsg":"no such route"})");

    // Taken before any check, so requests that would be refused count towards k too. Requests
    // without a route have already left and do not count.
    const std::optional<NumberedFault> numbered = takeNumbered(request, routePath);
    using Kind = NumberedFault::Kind;
    if (numbered && numbered->kind == Kind::status) return ScriptedResponse(numbered->status, "{}");
    if (numbered && numbered->kind == Kind::holdBefore && !holdBeforeModel(lock)) return ScriptedResponse(503, "{}");

    // Reached only if no numbered fault has answered, so a one-time fault is not used up by a
    // request that got a numbered status or a 503.
    const std::optional<Fault> fault = takeFault(request.method, routePath);
    // A fault with a status or a body replaces the answer and the model stays untouched. One that
    // only stalls or drops lets the handler run and shapes its real answer below.
    if (fault && (fault->status || fault->body)) {
        ScriptedResponse replaced(fault->status.value_or(200), fault->body.value_or("{}"));
        replaced.hold = fault->stall;
        replaced.cutAfter = fault->dropAfter;
        return replaced;
    }

    // Parsed without exceptions: a missing or malformed body becomes a null Json, and the request
    // still goes through the checks.
    const Json body = Json::parse(request.body, nullptr, false);
    const Json parsed = body.is_discarded() ? Json() : body;
    CloudUser* user = nullptr;
    const std::optional<ScriptedResponse> refused = refusal(*route, request, parsed, &user);
    ScriptedResponse answer = refused ? *refused : route->handle(RouteRequest{request, parsed, user, signingKey_}, model_);
    if (fault) {
        answer.hold = fault->stall;
        answer.cutAfter = fault->dropAfter;
    }
    // By now the handler has run, so the model has changed although the client gets a cut or late
    // answer. That is the difference from status and holdBefore, which act ahead of the model.
    if (numbered && numbered->kind == Kind::cut) answer.cutAfter = numbered->cutAfter;
    if (numbered && numbered->kind == Kind::holdAfter) answer.hold = true;
    return answer;
}

}  // namespace iw::test::fake_cloud
