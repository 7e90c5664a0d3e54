/*
 * Acts as an object store over HTTP on the local host, keeping uploads and objects in memory.
 * Bytes from a socket collect in that connection's buffer until a whole request is there; it is
 * then parsed, checked for its signature, date and digest, served, recorded and answered. A
 * multipart upload lives in one map from its start until its completion, which joins the parts
 * into an entry of the object map. Everything runs from Qt signals, so the thread that owns the
 * store needs a running event loop.
 */
#include "test_support/fake_object_store.h"

#include <QTcpSocket>
#include <QUrl>
#include <QXmlStreamReader>

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <ctime>
#include <iomanip>
#include <sstream>

namespace iw::test {
namespace {

std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string trimmed(const std::string& text) {
    const auto begin = text.find_first_not_of(" \t");
    if (begin == std::string::npos) return {};
    return text.substr(begin, text.find_last_not_of(" \t") - begin + 1);
}

// Returns the 16 raw bytes. The digest check turns them into base64, the ETag into hexadecimal.
QByteArray md5(const QByteArray& bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(bytes.constData(), static_cast<size_t>(bytes.size()), digest, &length, EVP_md5(), nullptr);
    return QByteArray(reinterpret_cast<const char*>(digest), static_cast<qsizetype>(length));
}

std::string hmacSha1Base64(const std::string& key, const std::string& message) {
    unsigned char mac[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    HMAC(EVP_sha1(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(message.data()),
         message.size(), mac, &length);
    return QByteArray(reinterpret_cast<const char*>(mac), static_cast<qsizetype>(length)).toBase64().toStdString();
}

// RFC 1123 dates, "Tue, 05 Mar 2024 09:07:01 GMT", in seconds since the epoch.
std::optional<std::int64_t> parseDate(const std::string& text) {
    std::tm parts{};
    std::istringstream stream(text);
    // Day and month names are read in English whatever the global locale is.
    stream.imbue(std::locale::classic());
    stream >> std::get_time(&parts, "%a, %d %b %Y %H:%M:%S GMT");
    if (stream.fail()) return std::nullopt;
    // timegm takes the fields as UTC; mktime would shift them by the local time zone.
    return static_cast<std::int64_t>(timegm(&parts));
}

// The sub-resources of the query that the signature covers, sorted by name.
std::string subResourceOf(const std::string& query) {
    // Names outside this list are dropped, so they neither enter the signed text nor reach
    // serve().
    static const std::vector<std::string> signedNames = {"acl", "partNumber", "uploadId", "uploads"};
    std::vector<std::pair<std::string, std::string>> entries;
    std::stringstream stream(query);
    for (std::string item; std::getline(stream, item, '&');) {
        const auto equals = item.find('=');
        const std::string name = item.substr(0, equals);
        if (std::find(signedNames.begin(), signedNames.end(), name) == signedNames.end()) continue;
        // The equals sign stays with the value, so a bare "uploads" is signed without one.
        entries.emplace_back(name, equals == std::string::npos ? std::string() : "=" + item.substr(equals + 1));
    }
    // The client may send them in any order: "uploadId=7&x=1&partNumber=2" gives
    // "?partNumber=2&uploadId=7".
    std::sort(entries.begin(), entries.end());
    std::string text;
    for (const auto& [name, value] : entries) text += (text.empty() ? "?" : "&") + name + value;
    return text;
}

// Cuts a value out of the text made by subResourceOf(): "uploadId" in "?partNumber=2&uploadId=7"
// gives "7". For the last entry the length is far too large, and substr stops at the end. An
// absent name gives an empty string.
std::string queryValue(const std::string& subResource, const std::string& name) {
    const std::string marker = name + "=";
    auto at = subResource.find(marker);
    if (at == std::string::npos) return {};
    at += marker.size();
    return subResource.substr(at, subResource.find('&', at) - at);
}

QByteArray errorBody(const std::string& code) {
    return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Error>\n  <Code>") + code.c_str() +
           "</Code>\n  <Message>" + code.c_str() + "</Message>\n</Error>\n";
}

const char* reasonOf(int status) {
    switch (status) {
    case 200: return "OK";
    case 400: return "Bad Request";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    default: return "Status";
    }
}

}  // namespace

bool StoreRequest::hasHeader(const std::string& name) const {
    return std::any_of(headers.begin(), headers.end(), [&](const auto& entry) { return lower(entry.first) == lower(name); });
}

std::string StoreRequest::header(const std::string& name) const {
    for (const auto& [key, value] : headers)
        if (lower(key) == lower(name)) return value;
    return {};
}

// Needs subResource to be filled in. Returns 0 for anything but a PUT with a part number, which
// callers use as the test for a part upload.
int StoreRequest::partNumber() const {
    const std::string number = queryValue(subResource, "partNumber");
    return method == "PUT" && !number.empty() ? std::stoi(number) : 0;
}

FakeObjectStore::FakeObjectStore(const Clock& clock) : clock_(clock) {
    // Without a port argument the system picks a free one, which origin() reports.
    server_.listen(QHostAddress::LocalHost);
    QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] {
        while (QTcpSocket* socket = server_.nextPendingConnection()) {
            connections_[socket];
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { read(socket); });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, [this, socket] {
                connections_.erase(socket);
                // The socket is still emitting its signal here, so it may only be deleted later
                // from the event loop.
                socket->deleteLater();
            });
        }
    });
}

FakeObjectStore::~FakeObjectStore() {
    // The sockets go with the server, after this object's members: they must not call back.
    for (const auto& [socket, connection] : connections_) QObject::disconnect(socket, nullptr, nullptr, nullptr);
    server_.close();
}

void FakeObjectStore::addAccessKey(const std::string& id, const std::string& secret) { secrets_[id] = secret; }

QString FakeObjectStore::origin() const { return QStringLiteral("http://127.0.0.1:%1").arg(port()); }

// Arms one stall and forgets an earlier one; the flag it clears is set again when the part is met.
void FakeObjectStore::stallPart(int partNumber, qint64 afterBytes) {
    stallPart_ = partNumber;
    stallAfter_ = afterBytes;
    stalled_ = false;
}

// Later parts and completions of these uploads get NoSuchUpload. Finished objects stay.
void FakeObjectStore::forgetUploads() { uploads_.clear(); }

std::optional<QByteArray> FakeObjectStore::object(const std::string& bucket, const std::string& key) const {
    const auto found = objects_.find(bucket + "/" + key);
    if (found == objects_.end()) return std::nullopt;
    return found->second;
}

void FakeObjectStore::read(QTcpSocket* socket) {
    Connection& connection = connections_[socket];
    if (connection.stalled) {
        // Read and thrown away, so that a stalled connection's buffer does not grow.
        socket->readAll();
        return;
    }
    connection.buffer += socket->readAll();
    // One arrival may hold several requests, so requests are taken until the buffer has no
    // complete one left.
    while (!connection.stalled && takeRequest(socket, connection)) {
    }
}

// Returns true once a whole request has been answered, and false when more bytes are needed or the
// connection stalls. Until the body is complete nothing leaves the buffer, so the head is parsed
// anew at each arrival.
bool FakeObjectStore::takeRequest(QTcpSocket* socket, Connection& connection) {
    const qsizetype headEnd = connection.buffer.indexOf("\r\n\r\n");
    if (headEnd < 0) return false;
    const QList<QByteArray> lines = connection.buffer.left(headEnd).split('\n');

    StoreRequest request;
    // value() gives an empty string for a missing field, so a short request line does not read
    // past the list.
    const QList<QByteArray> requestLine = lines.first().trimmed().split(' ');
    request.method = requestLine.value(0).toStdString();
    request.target = requestLine.value(1).toStdString();
    qint64 length = 0;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const std::string line = lines[i].endsWith('\r') ? lines[i].chopped(1).toStdString() : lines[i].toStdString();
        const auto colon = line.find(':');
        if (colon == std::string::npos) continue;
        request.headers.emplace_back(line.substr(0, colon), trimmed(line.substr(colon + 1)));
        if (lower(line.substr(0, colon)) == "content-length") length = std::stoll(trimmed(line.substr(colon + 1)));
    }

    const qsizetype bodyStart = headEnd + 4;
    const qint64 received = connection.buffer.size() - bodyStart;
    const auto question = request.target.find('?');
    // Has to come before the stall test, because partNumber() reads it.
    request.subResource = question == std::string::npos ? std::string() : subResourceOf(request.target.substr(question + 1));
    // Needs a body that is still incomplete. With a stall after 1000 bytes and a length of 5000,
    // it strikes when between 1000 and 4999 bytes are there. A body that arrives complete in one
    // go is served as usual and leaves the stall armed.
    if (stallPart_ != 0 && request.partNumber() == stallPart_ && received >= stallAfter_ && received < length) {
        // Read this far and no further; the request is never answered.
        stallPart_ = 0;
        stalled_ = true;
        connection.stalled = true;
        return false;
    }
    if (received < length) return false;
    request.body = connection.buffer.mid(bodyStart, length);
    // Removes just this request; bytes of a following one stay for the next round.
    connection.buffer.remove(0, bodyStart + length);

    const std::string path = request.target.substr(0, question);
    // The key is stored decoded and without the leading slash, and the signature is checked over
    // this decoded form.
    request.key = QUrl::fromPercentEncoding(QByteArray::fromStdString(path.substr(1))).toStdString();
    const std::string host = request.header("Host");
    // The bucket is the first label of the host name. Without a dot, the whole header value is
    // taken.
    request.bucket = host.substr(0, host.find('.'));

    Answer answer = check(request);
    // An empty error code means that the check passed; a refused request never reaches the stored
    // data.
    if (answer.errorCode.empty()) answer = serve(request);
    request.status = answer.status;
    request.errorCode = answer.errorCode;
    // Recorded with its outcome before the answer is written, and refused requests are recorded as
    // well.
    requests_.push_back(request);
    if (observer_) observer_(request);

    QByteArray head = "HTTP/1.1 " + QByteArray::number(answer.status) + " " + reasonOf(answer.status) + "\r\n";
    // The length is sent even for an empty body, since the connection stays open and the client
    // has no other sign of the end.
    head += "Content-Type: application/xml\r\nContent-Length: " + QByteArray::number(answer.body.size()) + "\r\n";
    for (const auto& [name, value] : answer.headers) head += QByteArray::fromStdString(name + ": " + value + "\r\n");
    socket->write(head + "\r\n" + answer.body);
    return true;
}

// Rebuilds the text that the client should have signed and compares signatures, then looks at the
// date and the body digest. The first failure decides the answer, so a wrong signature hides an
// old date.
FakeObjectStore::Answer FakeObjectStore::check(StoreRequest& request) const {
    std::vector<std::pair<std::string, std::string>> ossHeaders;
    for (const auto& [name, value] : request.headers)
        if (lower(trimmed(name)).rfind("x-oss-", 0) == 0) ossHeaders.emplace_back(lower(trimmed(name)), trimmed(value));
    std::sort(ossHeaders.begin(), ossHeaders.end());
    // A missing header still leaves its empty line. A PUT without digest and type therefore starts
    // with the method and two empty lines before the date.
    std::string text = request.method + "\n" + request.header("Content-MD5") + "\n" + request.header("Content-Type") + "\n" +
                       request.header("Date") + "\n";
    for (const auto& [name, value] : ossHeaders) text += name + ":" + value + "\n";
    text += "/" + request.bucket + "/" + request.key + request.subResource;
    // Kept before any test can fail, so that a recorded request shows the text even when it was
    // refused.
    request.stringToSign = text;

    const auto fail = [](int status, std::string code) { return Answer{status, code, {}, errorBody(code)}; };
    const std::string authorization = request.header("Authorization");
    const auto colon = authorization.find(':');
    if (authorization.rfind("OSS ", 0) != 0 || colon == std::string::npos) return fail(403, "AccessDenied");
    // The id lies between the four characters of the scheme and the colon: in "OSS abc:xyz" the
    // colon is at 7, which leaves three characters, "abc".
    const auto secret = secrets_.find(authorization.substr(4, colon - 4));
    if (secret == secrets_.end()) return fail(403, "InvalidAccessKeyId");
    if (hmacSha1Base64(secret->second, text) != authorization.substr(colon + 1)) return fail(403, "SignatureDoesNotMatch");

    const std::optional<std::int64_t> date = parseDate(request.header("Date"));
    const std::int64_t now = std::chrono::duration_cast<std::chrono::seconds>(clock_.now().time_since_epoch()).count();
    // Measured against the injected clock, in both directions: 900 seconds apart passes, 901 does
    // not. An unreadable date counts as skewed.
    if (!date || std::llabs(*date - now) > 15 * 60) return fail(403, "RequestTimeTooSkewed");

    // The digest is optional, but once sent it has to match the received body.
    if (request.hasHeader("Content-MD5") && md5(request.body).toBase64().toStdString() != request.header("Content-MD5"))
        return fail(400, "InvalidDigest");
    return {};
}

FakeObjectStore::Answer FakeObjectStore::serve(const StoreRequest& request) {
    const auto fail = [](int status, std::string code) { return Answer{status, code, {}, errorBody(code)}; };
    // The quotes belong to the value. completeUpload() compares it with the client's list
    // character by character.
    const std::string etag = "\"" + md5(request.body).toHex().toUpper().toStdString() + "\"";
    const std::string uploadId = queryValue(request.subResource, "uploadId");

    if (request.method == "POST" && request.isInitiate()) {
        // Pads the counter to 32 digits, so 7 becomes 31 zeros and a 7. Ids are never reused, even
        // after forgetUploads().
        const std::string id = QByteArray::number(++nextUpload_).rightJustified(32, '0').toStdString();
        uploads_[id] = Upload{request.bucket, request.key, {}};
        return Answer{200, {}, {},
                      QByteArray::fromStdString("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<InitiateMultipartUploadResult>\n  <Bucket>" +
                                                request.bucket + "</Bucket>\n  <Key>" + request.key + "</Key>\n  <UploadId>" + id +
                                                "</UploadId>\n</InitiateMultipartUploadResult>\n")};
    }
    if (request.method == "PUT" && request.partNumber() > 0) {
        const auto upload = uploads_.find(uploadId);
        if (upload == uploads_.end()) return fail(404, "NoSuchUpload");
        // Sending a part again replaces its bytes and its ETag.
        upload->second.parts[request.partNumber()] = {etag, request.body};
        // The part is already stored; only this one answer lacks the ETag. Part numbers are above
        // 0 here, so the cleared value matches none.
        if (omitETagOf_ == request.partNumber()) {
            omitETagOf_ = 0;
            return Answer{};
        }
        return Answer{200, {}, {{"ETag", etag}}, {}};
    }
    if (request.isComplete()) return completeUpload(request, uploadId);
    // Requires an empty sub-resource, so a PUT with, say, an acl query falls through to the error
    // instead of replacing the object.
    if (request.method == "PUT" && request.subResource.empty()) {
        objects_[request.bucket + "/" + request.key] = request.body;
        return Answer{200, {}, {{"ETag", etag}}, {}};
    }
    return fail(400, "InvalidRequest");
}

// Reads the client's part list, checks it against the stored parts and joins them. A refusal
// returns before anything is changed, so the upload stays open and can be completed with a
// corrected list.
FakeObjectStore::Answer FakeObjectStore::completeUpload(const StoreRequest& request, const std::string& uploadId) {
    const auto fail = [](int status, std::string code) { return Answer{status, code, {}, errorBody(code)}; };
    const auto upload = uploads_.find(uploadId);
    if (upload == uploads_.end()) return fail(404, "NoSuchUpload");

    std::vector<std::pair<int, std::string>> listed;
    QXmlStreamReader reader(request.body);
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement) continue;
        // A part number opens an entry and the next ETag fills it, so the number has to come first
        // in each part. An ETag before any number is ignored.
        if (reader.name() == QLatin1String("PartNumber")) listed.emplace_back(reader.readElementText().toInt(), std::string());
        else if (reader.name() == QLatin1String("ETag") && !listed.empty()) listed.back().second = reader.readElementText().toStdString();
    }
    if (reader.hasError() || listed.empty()) return fail(400, "MalformedXML");
    QByteArray assembled;
    for (std::size_t i = 0; i < listed.size(); ++i) {
        // The list has to run 1, 2, 3 without gaps: 1, 2, 4 fails at its third entry.
        if (listed[i].first != static_cast<int>(i + 1)) return fail(400, "InvalidPartOrder");
        const auto part = upload->second.parts.find(listed[i].first);
        // Catches both a part that was never sent and one replaced since the client noted its
        // ETag.
        if (part == upload->second.parts.end() || part->second.first != listed[i].second) return fail(400, "InvalidPart");
        assembled += part->second.second;
    }
    // Bucket and key come from the start of the upload, not from this request. Stored parts that
    // the list leaves out are lost with the upload.
    objects_[upload->second.bucket + "/" + upload->second.key] = assembled;
    // Comes after the last use of the iterator. Completing the same upload again gives
    // NoSuchUpload.
    uploads_.erase(upload);
    return Answer{200, {}, {},
                  QByteArray::fromStdString("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<CompleteMultipartUploadResult>\n  <Key>" +
                                            request.key + "</Key>\n</CompleteMultipartUploadResult>\n")};
}

}  // namespace iw::test
