/*
 * Runs an HTTP server on its own thread and passes what it receives to handle(), which copies the
 * request, reads the body, and then cuts it, answers it or sends it on to the store. The knobs and
 * the recorded requests are shared between the test and the server's threads under one mutex. That
 * mutex is not held while the store is asked or the observer runs, so a test can look at the relay
 * in the meantime. A request is recorded before its answer leaves, so a client that has the answer
 * finds the request in the list.
 */
#include "s3_relay/s3_relay.h"

#include <httplib.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <stdexcept>

namespace iw::test {
namespace {

bool sameName(const std::string& a, const std::string& b) {
    // The sizes are compared first, so std::equal cannot run past the end of the shorter name. The
    // casts are needed because std::tolower is undefined for negative char values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// The headers the server adds about the connection, not sent by the client.
bool isConnectionNote(const std::string& name) {
    return name == "REMOTE_ADDR" || name == "REMOTE_PORT" || name == "LOCAL_ADDR" || name == "LOCAL_PORT";
}

std::string noSuchUpload(const std::string& uploadId) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Error><Code>NoSuchUpload</Code><Message>The specified upload does not "
           "exist.</Message><UploadId>" + uploadId + "</UploadId></Error>";
}

// Closes the connection after the status line and headers: the client sees a cut answer.
void dropConnection(httplib::Response& response) {
    response.status = 200;
    // Returning false makes the server give up before the first chunk, so the closing chunk that
    // would end the body properly never goes out.
    response.set_chunked_content_provider("application/octet-stream", [](std::size_t, httplib::DataSink&) { return false; });
}

}  // namespace

std::string RelayedRequest::header(const std::string& name) const {
    for (const auto& [key, value] : headers)
        if (sameName(key, name)) return value;
    return {};
}

bool RelayedRequest::hasHeader(const std::string& name) const {
    return std::any_of(headers.begin(), headers.end(), [&](const auto& header) { return sameName(header.first, name); });
}

// Walks the pairs between ampersands. In "partNumber=3&uploadId=ab" the first pair ends at 12 and
// the next starts at 13. Values come back as sent, without percent decoding, and the first match
// wins.
std::string RelayedRequest::query(const std::string& name) const {
    const std::size_t mark = target.find('?');
    if (mark == std::string::npos) return {};
    const std::string query = target.substr(mark + 1);
    std::size_t start = 0;
    while (start <= query.size()) {
        const std::size_t end = std::min(query.find('&', start), query.size());
        const std::string pair = query.substr(start, end - start);
        const std::size_t equals = pair.find('=');
        // A name without an equals sign, such as "uploads", gives the same empty result as an
        // absent one.
        if (pair.substr(0, equals) == name) return equals == std::string::npos ? std::string() : pair.substr(equals + 1);
        start = end + 1;
    }
    return {};
}

int RelayedRequest::partNumber() const {
    const std::string number = query("partNumber");
    // A value that is present has to start with a number, since std::stoi throws otherwise.
    return number.empty() ? 0 : std::stoi(number);
}

S3Relay::S3Relay(std::string storeHost, int storePort)
    : storeHost_(std::move(storeHost)), storePort_(storePort), server_(std::make_unique<httplib::Server>()) {
    auto plain = [this](const httplib::Request& request, httplib::Response& response) { handle(request, response, nullptr); };
    // Methods that may carry a body get a reader, so that handle() decides how many bytes are
    // taken before it cuts or stalls. A plain handler would run only after the whole body had been
    // read.
    auto withBody = [this](const httplib::Request& request, httplib::Response& response, const httplib::ContentReader& reader) {
        handle(request, response, &reader);
    };
    server_->Get(".*", plain);
    server_->Options(".*", plain);
    server_->Post(".*", withBody);
    server_->Put(".*", withBody);
    server_->Delete(".*", withBody);
    // One request per connection, so a dropped answer cannot affect a later request on the same
    // connection.
    server_->set_keep_alive_max_count(1);
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("s3 relay: cannot bind 127.0.0.1");
    // The port is bound before the thread starts, so port() is fixed by then. The loop below holds
    // the constructor until the server runs, so a first request, or a destructor that follows at
    // once, finds it running.
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    while (!server_->is_running()) std::this_thread::yield();
}

S3Relay::~S3Relay() {
    // Comes first because a handler waiting in a stall would keep the server's threads from
    // ending, and the join below would hang.
    releaseStalled();
    server_->stop();
    if (thread_.joinable()) thread_.join();
}

void S3Relay::answerPart(int partNumber, int status) {
    std::lock_guard lock(mutex_);
    // A second call for the same part replaces the status; the calls below for ETags and holds add
    // one more use instead.
    answers_[partNumber] = status;
}

void S3Relay::dropETagOfPart(int partNumber) {
    std::lock_guard lock(mutex_);
    droppedETags_.push_back(partNumber);
}

void S3Relay::forgetUpload(const std::string& uploadId) {
    std::lock_guard lock(mutex_);
    forgotten_.push_back(uploadId);
}

void S3Relay::forgetEveryUpload() {
    std::lock_guard lock(mutex_);
    forgetAll_ = true;
}

void S3Relay::stallPart(int partNumber, std::size_t afterBytes) {
    std::lock_guard lock(mutex_);
    holds_.push_back({partNumber, afterBytes, true});
}

void S3Relay::cutPart(int partNumber, std::size_t afterBytes) {
    std::lock_guard lock(mutex_);
    holds_.push_back({partNumber, afterBytes, false});
}

void S3Relay::clearHolds() {
    std::lock_guard lock(mutex_);
    // A request that already waits has taken its hold out of the list and is not freed by this;
    // releaseStalled() does that.
    holds_.clear();
}

bool S3Relay::isStalled() const {
    std::lock_guard lock(mutex_);
    return stalled_;
}

// Meant for a time when isStalled() is true, since a stall that begins later clears the flag and
// waits again.
void S3Relay::releaseStalled() {
    std::lock_guard lock(mutex_);
    releasing_ = true;
    released_.notify_all();
}

std::vector<RelayedRequest> S3Relay::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

void S3Relay::clearRequests() {
    std::lock_guard lock(mutex_);
    requests_.clear();
}

// Finding and removing happen under one lock, so two uploads of the same part at once cannot both
// use the hold. With several holds for a part, the one armed first goes first.
std::optional<S3Relay::Hold> S3Relay::takeHold(int partNumber) {
    std::lock_guard lock(mutex_);
    const auto found = std::find_if(holds_.begin(), holds_.end(), [&](const Hold& hold) { return hold.partNumber == partNumber; });
    if (found == holds_.end()) return std::nullopt;
    const Hold hold = *found;
    holds_.erase(found);
    return hold;
}

void S3Relay::setObserver(std::function<void(const RelayedRequest&)> observer) {
    std::lock_guard lock(mutex_);
    observer_ = std::move(observer);
}

std::size_t S3Relay::record(RelayedRequest request) {
    std::function<void(const RelayedRequest&)> observer;
    std::size_t at = 0;
    {
        std::lock_guard lock(mutex_);
        requests_.push_back(request);
        at = requests_.size() - 1;
        // Copied under the lock and called outside it, so that the observer may call requests() or
        // arm a knob without a deadlock.
        observer = observer_;
    }
    if (observer) observer(request);
    return at;
}

void S3Relay::handle(const httplib::Request& request, httplib::Response& response, const httplib::ContentReader* reader) {
    RelayedRequest relayed;
    relayed.method = request.method;
    relayed.target = request.target;
    for (const auto& [name, value] : request.headers)
        if (!isConnectionNote(name)) relayed.headers.emplace_back(name, value);
    const int part = relayed.partNumber();
    // Taken before the body is read, because the callback below needs the byte limit. Part 0 means
    // that this is no part upload.
    const std::optional<Hold> hold = part ? takeHold(part) : std::nullopt;

    bool complete = true;
    if (reader) {
        complete = (*reader)([&](const char* data, std::size_t length) {
            // Keeps exactly afterBytes bytes: with a limit of 100, 80 received and 30 arriving, 20
            // are appended and reading ends. The subtraction cannot wrap, since reading stops as
            // soon as the limit is reached.
            if (hold && relayed.body.size() + length >= hold->afterBytes) {
                relayed.body.append(data, hold->afterBytes - relayed.body.size());
                return false;
            }
            relayed.body.append(data, length);
            return true;
        });
    }
    // Applies also when the body ended below the limit, so an armed hold always costs its request
    // the answer.
    if (hold) {
        if (hold->stall) {
            std::unique_lock lock(mutex_);
            stalled_ = true;
            // Clears a release left from an earlier stall, which would end this one at once. The
            // wait gives up the mutex, so isStalled() and releaseStalled() can run.
            releasing_ = false;
            released_.wait(lock, [this] { return releasing_; });
            stalled_ = false;
        }
        // The status is still 0 here, which marks the request as unanswered. A stalled request
        // enters the list only after its release.
        record(std::move(relayed));
        dropConnection(response);
        return;
    }
    // The body broke off without a hold, so the store is not given a partial one.
    if (!complete) {
        record(std::move(relayed));
        dropConnection(response);
        return;
    }

    std::optional<int> answer;
    bool dropETag = false;
    bool forgotten = false;
    {
        // All knobs are read and used up in one locked step, whichever answer wins below. A status
        // armed for a part is spent even if its upload is forgotten and gets 404.
        std::lock_guard lock(mutex_);
        if (const auto found = answers_.find(part); part && found != answers_.end()) {
            answer = found->second;
            answers_.erase(found);
        }
        if (const auto found = std::find(droppedETags_.begin(), droppedETags_.end(), part); part && found != droppedETags_.end()) {
            dropETag = true;
            droppedETags_.erase(found);
        }
        const std::string uploadId = relayed.query("uploadId");
        // Requests without an upload id are never forgotten, so new uploads can still be started
        // after forgetEveryUpload().
        forgotten = !uploadId.empty() && (forgetAll_ || std::find(forgotten_.begin(), forgotten_.end(), uploadId) != forgotten_.end());
    }
    if (forgotten) {
        response.status = 404;
        response.set_content(noSuchUpload(relayed.query("uploadId")), "application/xml");
    } else if (answer) {
        response.status = *answer;
        response.set_content("<Error><Code>InternalError</Code></Error>", "application/xml");
    } else {
        httplib::Client store(storeHost_, storePort_);
        // The target arrives already encoded and is covered by the client's signature; encoding it
        // again would change both.
        store.set_url_encode(false);
        store.set_read_timeout(std::chrono::seconds(60));
        store.set_write_timeout(std::chrono::seconds(60));
        httplib::Request out;
        out.method = request.method;
        out.path = request.target;
        // The client writes Content-Length itself (for an empty body too); a second one would be
        // refused by the store.
        for (const auto& [name, value] : relayed.headers)
            if (!sameName(name, "Content-Length")) out.headers.emplace(name, value);
        out.body = relayed.body;
        httplib::Response stored;
        httplib::Error error = httplib::Error::Success;
        if (!store.send(out, stored, error)) {
            response.status = 502;
            response.set_content("relay: the store did not answer: " + httplib::to_string(error), "text/plain");
        } else {
            response.status = stored.status;
            for (const auto& [name, value] : stored.headers) {
                // These describe the connection to the store. The relay's own server writes its
                // own for the answer it sends.
                if (sameName(name, "Content-Length") || sameName(name, "Transfer-Encoding") || sameName(name, "Connection")) continue;
                if (dropETag && sameName(name, "ETag")) continue;
                response.headers.emplace(name, value);
            }
            // Assigned directly because set_content would also set a Content-Type, and the store's
            // own is already among the headers.
            response.body = stored.body;
        }
    }
    relayed.status = response.status;
    for (const auto& [name, value] : response.headers) relayed.responseHeaders.emplace_back(name, value);
    relayed.responseBody = response.body;
    record(std::move(relayed));
}

}  // namespace iw::test
