#pragma once
// The baseline of a sync benchmark: requests a run sent to the fake cloud, recorded there, sent
// again one after another with their exact headers and bodies by a plain cpp-httplib client (a
// connection a request, as the fake cloud serves), so the ratio leaves the cloud's own time out.

#include "test_support/loopback_http_server.h"

#include <httplib.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace iw::bench {

// Every request of the list against the origin; aborts when one is not answered 200. The
// server's connection headers and the length (httplib sets its own) are left out.
inline void replayRequests(const std::string& origin, const std::vector<test::RecordedRequest>& requests) {
    for (const test::RecordedRequest& r : requests) {
        httplib::Client client(origin);
        httplib::Headers headers;
        for (const auto& [name, value] : r.headers)
            if (name.rfind("LOCAL_", 0) != 0 && name.rfind("REMOTE_", 0) != 0 && name != "Content-Length") headers.emplace(name, value);
        const std::string type = r.header("Content-Type").empty() ? "application/json" : r.header("Content-Type");
        const std::string target = r.query.empty() ? r.path : r.path + '?' + r.query;
        httplib::Result answer = r.method == "POST"   ? client.Post(target, headers, r.body, type)
                                 : r.method == "PUT"  ? client.Put(target, headers, r.body, type)
                                 : r.method == "GET"  ? client.Get(target, headers)
                                                      : client.Delete(target, headers);
        if (!answer || answer->status != 200) {
            std::fprintf(stderr, "a replayed request failed: %s %s\n", r.method.c_str(), r.path.c_str());
            std::abort();
        }
    }
}

// The requests the cloud recorded from index from on.
template <class Cloud>
std::vector<test::RecordedRequest> requestsSince(const Cloud& cloud, std::size_t from) {
    std::vector<test::RecordedRequest> all = cloud.requests();
    return {all.begin() + static_cast<std::ptrdiff_t>(from), all.end()};
}

}  // namespace iw::bench
