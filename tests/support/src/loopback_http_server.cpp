#include "test_support/loopback_http_server.h"

#include <httplib.h>

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace iw::test {

// Names compare without regard to case, and the first match wins. A missing header and one with an
// empty value both give an empty string.
std::string RecordedRequest::header(const std::string& name) const {
    for (const auto& [key, value] : headers) {
        if (key.size() != name.size()) continue;
        bool same = true;
        for (std::size_t i = 0; i < key.size() && same; ++i)
            same = std::tolower(static_cast<unsigned char>(key[i])) == std::tolower(static_cast<unsigned char>(name[i]));
        if (same) return value;
    }
    return {};
}

LoopbackHttpServer::LoopbackHttpServer() : server_(std::make_unique<httplib::Server>()) {
    auto dispatch = [this](const httplib::Request& request, httplib::Response& response) { handle(request, response); };
    for (const char* pattern : {".*"}) {
        server_->Get(pattern, dispatch);
        server_->Post(pattern, dispatch);
        server_->Put(pattern, dispatch);
        server_->Delete(pattern, dispatch);
        server_->Patch(pattern, dispatch);
        server_->Options(pattern, dispatch);
    }
    // One request per connection: a client that keeps its connections (the application's one
    // shared client outlives each test's server) would otherwise hold the stop for seconds.
    server_->set_keep_alive_max_count(1);
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("loopback server: cannot bind 127.0.0.1");
    // The constructor returns only once the server runs, so a destructor that follows at once
    // finds a running server to stop.
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    while (!server_->is_running()) std::this_thread::yield();
}

LoopbackHttpServer::~LoopbackHttpServer() {
    {
        // Held requests must wake before the join: a handler still waiting on released_ would keep
        // its server thread, and thread_ with it, from ending.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    released_.notify_all();
    server_->stop();
    thread_.join();
}

// A second call for the same method and path replaces the first.
void LoopbackHttpServer::on(const std::string& method, const std::string& path, Handler handler) {
    std::lock_guard lock(mutex_);
    routes_[{method, path}] = std::move(handler);
}

void LoopbackHttpServer::on(const std::string& method, const std::string& path, ScriptedResponse response) {
    on(method, path, [response](const RecordedRequest&) { return response; });
}

void LoopbackHttpServer::otherwise(Handler handler) {
    std::lock_guard lock(mutex_);
    otherwise_ = std::move(handler);
}

void LoopbackHttpServer::releaseHeld() {
    {
        std::lock_guard lock(mutex_);
        ++releases_;
    }
    released_.notify_all();
}

// A release frees only requests already held, so a test can wait for this count before it calls
// releaseHeld().
int LoopbackHttpServer::heldCount() const {
    std::lock_guard lock(mutex_);
    return held_;
}

// Waits for a release later than its own start. With releases_ at 2 it stores 2 and returns once
// the counter is 3; a request held after that stores 3 and needs another release.
void LoopbackHttpServer::waitForRelease() {
    std::unique_lock lock(mutex_);
    const std::uint64_t seen = releases_;
    ++held_;
    released_.wait(lock, [&] { return stopping_ || releases_ != seen; });
    --held_;
}

std::string LoopbackHttpServer::baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }

std::vector<RecordedRequest> LoopbackHttpServer::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

void LoopbackHttpServer::handle(const httplib::Request& request, httplib::Response& response) {
    RecordedRequest recorded{request.method, request.path, {}, {}, request.body, {}};
    // The raw query comes from the target, undecoded: "/a?x=1" gives "x=1".
    const auto question = request.target.find('?');
    if (question != std::string::npos) recorded.query = request.target.substr(question + 1);
    for (const auto& [key, value] : request.headers) recorded.headers.emplace(key, value);
    for (const auto& [name, part] : request.files)
        recorded.parts.push_back({part.name, part.filename, part.content_type, part.content});
    Handler handler;
    {
        // The request is recorded before it is answered, so requests() shows it even while held.
        // The handler is copied and called outside the lock, because waitForRelease() takes the
        // same mutex.
        std::lock_guard lock(mutex_);
        requests_.push_back(recorded);
        if (auto route = routes_.find({request.method, request.path}); route != routes_.end()) handler = route->second;
        else handler = otherwise_;
    }
    if (!handler) {
        response.status = 404;
        return;
    }
    const ScriptedResponse scripted = handler(recorded);
    if (scripted.hold) waitForRelease();
    response.status = scripted.status;
    for (const auto& [key, value] : scripted.headers) response.set_header(key, value);
    if (scripted.chunked) {
        // A six-byte body with cutAfter 4 gives end 4 and cut true; with cutAfter 10 it gives end
        // 6 and cut false, a complete response.
        const std::size_t end = std::min(scripted.cutAfter.value_or(scripted.body.size()), scripted.body.size());
        const bool cut = end < scripted.body.size();
        response.set_chunked_content_provider(scripted.contentType, [body = scripted.body, end, cut](std::size_t offset, httplib::DataSink& sink) {
            if (offset < end) return sink.write(body.data() + offset, end - offset);
            if (cut) return false;  // no last chunk: the connection closes mid-body
            sink.done();
            return true;
        });
        return;
    }
    if (!scripted.cutAfter) {
        response.set_content(scripted.body, scripted.contentType);
        return;
    }
    // The full length is announced; after the first bytes the provider gives up, which closes
    // the connection in the middle of the body.
    const std::string sent = scripted.body.substr(0, std::min(*scripted.cutAfter, scripted.body.size()));
    // For six bytes and cutAfter 4, the first call writes four and the next, at offset 4, returns
    // false.
    response.set_content_provider(scripted.body.size(), scripted.contentType,
                                  [sent](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                      if (offset < sent.size()) sink.write(sent.data() + offset, sent.size() - offset);
                                      return offset < sent.size();
                                  });
}

}  // namespace iw::test
