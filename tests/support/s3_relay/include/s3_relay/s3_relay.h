#pragma once
// S3Relay: an HTTP relay on 127.0.0.1 (port 0) before an S3-compatible store. It forwards each
// request unchanged (method, target, every header including Host, the body byte for byte) and
// the store's answer back, and records both. Knobs, each for the part number of a part upload
// (the "partNumber" query value) and used once unless said otherwise:
// - answerPart: the relay answers the part itself with that status, not forwarding it;
// - dropETagOfPart: the store's answer goes back without its ETag;
// - forgetUpload: every request naming the upload id gets 404 NoSuchUpload (always);
//   forgetEveryUpload does so for every id, also those issued later;
// - stallPart: the relay reads that many body bytes and then waits for releaseStalled (or its
//   end) before it drops the connection unanswered;
// - cutPart: the relay reads that many body bytes and drops the connection unanswered.
// Handlers run on the relay's threads; every accessor is locked.

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
class ContentReader;
struct Request;
struct Response;
}  // namespace httplib

namespace iw::test {

struct RelayedRequest {
    std::string method;
    std::string target;  // path and query as sent
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;  // the bytes received (all of them unless stalled or cut)
    int status = 0;    // the answer sent back; 0 when none was
    std::vector<std::pair<std::string, std::string>> responseHeaders;
    std::string responseBody;

    // The first value under the name (any letter case), empty when absent.
    std::string header(const std::string& name) const;
    bool hasHeader(const std::string& name) const;
    // A query value, empty when absent.
    std::string query(const std::string& name) const;
    int partNumber() const;  // 0 when not a part upload
};

class S3Relay {
public:
    S3Relay(std::string storeHost, int storePort);
    ~S3Relay();
    S3Relay(const S3Relay&) = delete;
    S3Relay& operator=(const S3Relay&) = delete;

    int port() const { return port_; }
    std::string origin() const { return "http://127.0.0.1:" + std::to_string(port_); }

    void answerPart(int partNumber, int status);
    void dropETagOfPart(int partNumber);
    void forgetUpload(const std::string& uploadId);
    void forgetEveryUpload();
    void stallPart(int partNumber, std::size_t afterBytes);
    void cutPart(int partNumber, std::size_t afterBytes);
    // Disarms the stalls and cuts that have not met their part.
    void clearHolds();

    // A stalled part has read its bytes and waits.
    bool isStalled() const;
    void releaseStalled();

    std::vector<RelayedRequest> requests() const;
    void clearRequests();
    // Called on the relay's thread with each request once recorded (answered or not).
    void setObserver(std::function<void(const RelayedRequest&)> observer);

private:
    struct Hold {
        int partNumber = 0;
        std::size_t afterBytes = 0;
        bool stall = false;  // else a cut
    };

    // reader: none for a request without a body.
    void handle(const httplib::Request& request, httplib::Response& response, const httplib::ContentReader* reader);
    std::optional<Hold> takeHold(int partNumber);
    std::size_t record(RelayedRequest request);

    std::string storeHost_;
    int storePort_;
    mutable std::mutex mutex_;
    std::condition_variable released_;
    std::vector<RelayedRequest> requests_;
    std::map<int, int> answers_;
    std::vector<int> droppedETags_;
    std::vector<std::string> forgotten_;
    bool forgetAll_ = false;
    std::vector<Hold> holds_;
    std::function<void(const RelayedRequest&)> observer_;
    bool stalled_ = false;
    bool releasing_ = false;
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
};

}  // namespace iw::test
