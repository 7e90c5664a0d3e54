#pragma once
// An object store on 127.0.0.1 that speaks the store's REST protocol for single and multipart
// uploads and checks every request by the protocol's own rules, with code of its own: it
// rebuilds the string to sign from what it received and checks the HMAC-SHA1 signature with
// the secret it knows for the access key id (403 SignatureDoesNotMatch), the Content-MD5
// against the body (400 InvalidDigest) and the Date against the given clock (403
// RequestTimeTooSkewed beyond 15 minutes).
//
// It reads requests from the raw socket, so it sees the header lines exactly as sent (empty
// values included) and the path as it came over the wire. It runs on the test's event loop:
// tests spin the loop (runTask, waitUntil) while a call is under way.

#include "core/clock.h"

#include <QByteArray>
#include <QString>
#include <QTcpServer>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

class QTcpSocket;

namespace iw::test {

struct StoreRequest {
    std::string method;
    std::string target;  // the request line's target as sent, percent-encoding and all
    std::string bucket;  // from the Host header
    std::string key;     // the decoded object key
    std::string subResource;  // "?uploads", "?partNumber=1&uploadId=…", "?uploadId=…" or empty
    std::vector<std::pair<std::string, std::string>> headers;  // as received, in order
    QByteArray body;
    std::string stringToSign;  // as the store rebuilt it
    int status = 0;            // the store's answer
    std::string errorCode;     // the answer's error code, empty when accepted

    bool hasHeader(const std::string& name) const;
    // The first value under the name (any letter case), empty when absent.
    std::string header(const std::string& name) const;
    bool isInitiate() const { return subResource == "?uploads"; }
    // The part number of a part upload, 0 for other requests.
    int partNumber() const;
    bool isComplete() const { return method == "POST" && subResource.rfind("?uploadId=", 0) == 0; }
};

class FakeObjectStore {
public:
    explicit FakeObjectStore(const Clock& clock);
    ~FakeObjectStore();
    FakeObjectStore(const FakeObjectStore&) = delete;
    FakeObjectStore& operator=(const FakeObjectStore&) = delete;

    void addAccessKey(const std::string& id, const std::string& secret);

    quint16 port() const { return server_.serverPort(); }
    QString origin() const;  // "http://127.0.0.1:<port>"

    // Knobs, each used once: the next accepted upload of part n answers without an ETag; the
    // next upload of part n stops being read after the given bytes of its body and is never
    // answered; every upload id issued so far is forgotten now.
    void omitETagOfPart(int partNumber) { omitETagOf_ = partNumber; }
    void stallPart(int partNumber, qint64 afterBytes);
    void forgetUploads();

    bool isStalled() const { return stalled_; }
    // Called with each request once it is checked, before its answer is written.
    void setObserver(std::function<void(const StoreRequest&)> observer) { observer_ = std::move(observer); }

    const std::vector<StoreRequest>& requests() const { return requests_; }
    std::optional<QByteArray> object(const std::string& bucket, const std::string& key) const;

private:
    struct Connection {
        QByteArray buffer;
        bool stalled = false;
    };
    struct Upload {
        std::string bucket;
        std::string key;
        std::map<int, std::pair<std::string, QByteArray>> parts;  // number -> ETag, bytes
    };
    struct Answer {
        int status = 200;
        std::string errorCode;
        std::vector<std::pair<std::string, std::string>> headers;
        QByteArray body;
    };

    void read(QTcpSocket* socket);
    // Takes one whole request off the buffer; false when it is not complete yet.
    bool takeRequest(QTcpSocket* socket, Connection& connection);
    Answer check(StoreRequest& request) const;
    Answer serve(const StoreRequest& request);
    Answer completeUpload(const StoreRequest& request, const std::string& uploadId);

    const Clock& clock_;
    QTcpServer server_;
    std::map<QTcpSocket*, Connection> connections_;
    std::map<std::string, std::string> secrets_;
    std::map<std::string, Upload> uploads_;
    std::map<std::string, QByteArray> objects_;
    std::vector<StoreRequest> requests_;
    std::function<void(const StoreRequest&)> observer_;
    int nextUpload_ = 0;
    int omitETagOf_ = 0;
    int stallPart_ = 0;
    qint64 stallAfter_ = 0;
    bool stalled_ = false;
};

}  // namespace iw::test
