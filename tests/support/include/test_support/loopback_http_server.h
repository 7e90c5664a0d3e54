#pragma once
// An HTTP server on 127.0.0.1 with a port of the system's choosing. Tests script its routes and
// read back what it received. It runs on a thread of its own and stops in its destructor, after
// releasing every held answer. Handlers run on the server's worker threads.

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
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

// One part of a multipart/form-data body, its content byte-exact.
struct RecordedPart {
    std::string name;
    std::string fileName;
    std::string contentType;
    std::string content;
};

struct RecordedRequest {
    std::string method;
    std::string path;
    std::string query;  // raw query without '?'
    std::multimap<std::string, std::string> headers;
    std::string body;                 // byte-exact; empty for a multipart body, whose parts follow
    std::vector<RecordedPart> parts;  // the parts of a multipart/form-data body, by field name

    std::string header(const std::string& name) const;
};

struct ScriptedResponse {
    ScriptedResponse(int status = 200, std::string body = {}) : status(status), body(std::move(body)) {}

    int status;
    std::string body;
    std::string contentType = "application/json";
    std::multimap<std::string, std::string> headers;
    // Held: the answer waits until releaseHeld() (or the server's end) before it is sent.
    bool hold = false;
    // Cut: the headers and only this many bytes of the body go out, then the connection closes.
    // For a ranged request the count runs from the body's first byte, not the range's.
    std::optional<std::size_t> cutAfter;
    // Sent in chunked transfer coding, without a length. The server then leaves a request's
    // Range alone; otherwise it cuts the body to the range and sets Content-Range itself.
    bool chunked = false;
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
    // Answers every request that no route matches (instead of 404).
    void otherwise(Handler handler);

    // Sends every answer held so far; later held answers wait for the next release.
    void releaseHeld();
    // The answers waiting for a release now.
    int heldCount() const;

    int port() const { return port_; }
    std::string baseUrl() const;  // "http://127.0.0.1:<port>"
    std::vector<RecordedRequest> requests() const;

private:
    void handle(const httplib::Request& request, httplib::Response& response);
    void waitForRelease();

    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::map<std::pair<std::string, std::string>, Handler> routes_;
    Handler otherwise_;
    std::vector<RecordedRequest> requests_;
    std::condition_variable released_;
    std::uint64_t releases_ = 0;
    int held_ = 0;
    bool stopping_ = false;
};

}  // namespace iw::test
