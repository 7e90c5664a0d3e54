#pragma once
// An HTTP server on 127.0.0.1 with a port of the system's choosing. Tests script its routes and
// read back what it received. It runs on a thread of its own and stops in its destructor.

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
struct Request;
struct Response;
class Server;
}  // namespace httplib

namespace iw::test {

struct RecordedRequest {
    std::string method;
    std::string path;
    std::string query;  // raw query without '?'
    std::multimap<std::string, std::string> headers;
    std::string body;

    std::string header(const std::string& name) const;
};

struct ScriptedResponse {
    ScriptedResponse(int status = 200, std::string body = {}) : status(status), body(std::move(body)) {}

    int status;
    std::string body;
    std::string contentType = "application/json";
    std::multimap<std::string, std::string> headers;
};

class LoopbackHttpServer {
public:
    using Handler = std::function<ScriptedResponse(const RecordedRequest&)>;

    LoopbackHttpServer();
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    // Answers method + path (exact path, query ignored). Unscripted routes answer 404.
    void on(const std::string& method, const std::string& path, Handler handler);
    void on(const std::string& method, const std::string& path, ScriptedResponse response);

    int port() const { return port_; }
    std::string baseUrl() const;  // "http://127.0.0.1:<port>"
    std::vector<RecordedRequest> requests() const;

private:
    void handle(const httplib::Request& request, httplib::Response& response);

    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::map<std::pair<std::string, std::string>, Handler> routes_;
    std::vector<RecordedRequest> requests_;
};

}  // namespace iw::test
