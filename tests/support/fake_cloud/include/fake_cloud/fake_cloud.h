#pragma once
// FakeCloud: the cloud account and file API and an object store on 127.0.0.1 (a
// LoopbackHttpServer), over a CloudModel. Several may run at once (public, private, regions).
//
// - Route sets: method + path (below "/api/", or a prefix such as "/store/") with a handler over
//   the model. The account, drive and store sets are installed; later tests add their own.
// - Checks, from the protocol's rules: every API request carries "version", "equipmentNo"
//   WINDOWS_<uuid> and "platform" (else 400); a known "x-access-token" where the route needs
//   one (else 401); "X-Signature" = hex HMAC-SHA256 of "<equipmentNo>|<X-Timestamp>" under the
//   cloud's signing key where the route is signed (else 403).
// - Recording: every request in arrival order, byte-exact (see LoopbackHttpServer).
// - Faults per route, once or always: a status, a replacement body (both instead of the
//   handler), a stall (the answer is held until releaseStalled) or a drop mid-body.
// - Numbered faults: the k-th request counted from the arming (of one route, or of any) fails
//   with a status, is cut mid-body after the model applied it, or is held before or after the
//   model applied it until releaseNumbered (heldNumbered shows it waiting).
// Handlers run on the server's threads under the model's lock; tests reach the model only
// through withModel. The destructor releases every held request and stalled answer, then stops
// the server.

#include "fake_cloud/cloud_model.h"
#include "test_support/loopback_http_server.h"

#include <QString>
#include <nlohmann/json.hpp>

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace iw::test::fake_cloud {

using Json = nlohmann::ordered_json;

enum class Access { open, token, signature };

// One request as a handler sees it.
struct RouteRequest {
    const RecordedRequest& http;
    Json body;                  // the JSON body, null when there is none or it is not JSON
    CloudUser* user = nullptr;  // the token's user, for token routes
    const std::string& signingKey;
};

struct Route {
    std::string method;
    std::string path;  // "file/capacity/query" below "/api/", or a full prefix like "/store/"
    Access access = Access::open;
    std::function<ScriptedResponse(const RouteRequest& request, CloudModel& model)> handle;
    bool isPrefix = false;
    // The request must carry "version", "equipmentNo" and "platform" (every API route but the
    // end of a sync after sign-out, which a client sends with its own few headers).
    bool deviceHeaders = true;
    // The request must carry "channel" = <its token>_WINDOWS<client id>_<code>, and a body
    // "equipmentNo", when it has one, must read WINDOWS-<client id>.
    bool channel = false;
    // The path is followed by "/" and one more segment, an id the handler reads
    // (routeSuffix); faults name the route's path without it.
    bool takesId = false;
};
using RouteSet = std::vector<Route>;

RouteSet accountRoutes();
RouteSet driveRoutes();
RouteSet storeRoutes();
// The file sync's calls over the drive model, by cloud path and by id (see docs/fake-cloud.md).
RouteSet fileSyncRoutes();
// The file sync's download address and the ranged store route it names (see docs/fake-cloud.md).
RouteSet downloadRoutes();
// The file sync's uploads: application, S3 signatures and finish (see docs/fake-cloud.md).
RouteSet uploadRoutes();
// A private cloud's form and chunk upload routes (see docs/fake-cloud.md).
RouteSet privateCloudRoutes();
// The knowledge sync's summary API over CloudModel::summary (summary_routes.cpp).
RouteSet summaryRoutes();
// The to-do lists and tasks over CloudModel::todo (see docs/fake-cloud.md).
RouteSet todoRoutes();
// The segment after a takesId route's path ("/api/file/schedule/task/abc" gives "abc").
std::string routeSuffix(const RecordedRequest& request);
// The private-cloud addresses of an upload application, under a host only the server knows:
// {"fullUploadUrl": <form upload of innerName>, "partUploadUrl": <chunk upload>}.
Json privateCloudUploadUrls(const std::string& innerName);

struct Fault {
    std::optional<int> status{};        // answer with this status (and the body below, or {})
    std::optional<std::string> body{};  // answer 200 (or status) with this body
    bool stall = false;              // hold the real answer until releaseStalled()
    std::optional<std::size_t> dropAfter{};  // send the headers and this many body bytes, then close
};
enum class Times { once, always };

// A fault on the k-th request counted from its arming, of the route method + path (as written
// in its Route) or, with an empty path, of every route; with a token, only of the requests that
// carry it as "x-access-token" (one client's among several).
struct NumberedFault {
    enum class Kind {
        status,      // answered with the status instead of the handler: the model is untouched
        cut,         // the model applies it, the answer stops after cutAfter body bytes
        holdBefore,  // waits before the model sees it, until releaseNumbered
        holdAfter,   // the model applies it, the answer waits until releaseNumbered
    };
    Kind kind = Kind::status;
    std::size_t k = 1;
    std::string method{};
    std::string path{};
    int status = 500;
    std::size_t cutAfter = 0;
    std::string token{};
};

class FakeCloud {
public:
    // A test key of 44 characters; the tests configure the client with the same text.
    static constexpr const char* testSigningKey = "ZmFrZS1jbG91ZC10ZXN0LXNpZ25pbmcta2V5LTQ0Y2g=";

    explicit FakeCloud(std::string signingKey = testSigningKey);
    ~FakeCloud();
    FakeCloud(const FakeCloud&) = delete;
    FakeCloud& operator=(const FakeCloud&) = delete;

    // "http://127.0.0.1:<port>/api/"
    QString baseUrl() const;
    std::string origin() const { return server_.baseUrl(); }

    void addRoutes(RouteSet routes);

    template <class F>
    auto withModel(F&& f) {
        std::lock_guard lock(mutex_);
        return f(model_);
    }

    // The fault applies to requests of the route's method and path (as written in its Route).
    void setFault(const std::string& method, const std::string& path, Fault fault, Times times = Times::once);
    void releaseStalled() { server_.releaseHeld(); }
    int stalledCount() const { return server_.heldCount(); }

    void setNumberedFault(NumberedFault fault);
    // Requests a numbered hold keeps waiting now (before or after the model applied them).
    int heldNumbered() const;
    // Lets every numbered hold go on: one held before the model is applied and answered, or
    // (apply false) answered 503 without reaching the model, as a request the server never took.
    void releaseNumbered(bool apply = true);
    // The numbered faults that met their request so far (of one kind).
    int firedNumbered() const;
    int firedNumbered(NumberedFault::Kind kind) const;
    // Disarms the numbered faults that have not met their request.
    void clearNumbered();

    std::vector<RecordedRequest> requests() const { return server_.requests(); }
    // Spins the event loop until n requests arrived (bounded in real time).
    bool waitForRequests(std::size_t n) const;

private:
    struct ArmedFault {
        std::string method;
        std::string path;
        Fault fault;
        Times times;
    };

    ScriptedResponse dispatch(const RecordedRequest& request);
    const Route* routeFor(const RecordedRequest& request, std::string* routePath) const;
    std::optional<ScriptedResponse> refusal(const Route& route, const RecordedRequest& request, const Json& body, CloudUser** user);
    std::optional<Fault> takeFault(const std::string& method, const std::string& path);
    std::optional<NumberedFault> takeNumbered(const RecordedRequest& request, const std::string& path);
    // Waits (the lock given up meanwhile) until releaseNumbered; answers whether to apply.
    bool holdBeforeModel(std::unique_lock<std::mutex>& lock);

    std::string signingKey_;
    mutable std::mutex mutex_;
    CloudModel model_;
    std::vector<Route> routes_;
    std::vector<ArmedFault> faults_;
    struct ArmedNumber {
        NumberedFault fault;
        std::size_t seen = 0;
    };
    std::vector<ArmedNumber> numbered_;
    int fired_ = 0;
    std::map<NumberedFault::Kind, int> firedByKind_;
    int heldBefore_ = 0;
    std::uint64_t numberedReleases_ = 0;
    bool applyReleased_ = true;
    bool stopping_ = false;
    std::condition_variable numberedReleased_;
    // Last, so it stops (and its handlers end) before the model and the lock go.
    LoopbackHttpServer server_;
};

}  // namespace iw::test::fake_cloud
