#pragma once
// The tablet's TCP port for pairing and files: the pairing request (an HTTP POST whose headers
// carry the pair code, a fresh token, the client id and a display name), the raw file upload
// (a GB 18030 header block, an HTTP-like request line, the file's bytes, answered by a status
// line) and the port check. UI thread.

#include "http_client/cancel_token.h"
#include "http_client/http_response.h"

#include <QIODevice>
#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace iw::assistant::transfer_provider {

using UploadProgress = std::function<void(qint64 sent, qint64 total)>;

// 16 random bytes of the system's source, hashed with SHA-256: 64 lowercase hex digits.
QString generateRandomToken();
// A code from 100000 to 999998, from the system's random source.
int makePairCode();
// "Inkwarden Tandro".
QString getMyDeviceName();
// A display name as a URI component (UTF-8, %XX upper-case), as "devicename" carries it.
QString encodeUriComponent(const QString& text);

// Sends the status-1 pairing request, or the status-2 one when unpair is set (which carries no
// cancel token). Gives the answer with its body as text; throws http::HttpError.
QCoro::Task<http::HttpResponse> pair(QString address, QString displayName, int pairCode, QString token,
                                      std::optional<http::CancelToken> cancel, bool unpair = false);

// The pairing answer's code field ("{code:200,msg:\"ok\"}" gives "200"); none for a body with
// fewer than two comma-separated fields.
std::optional<QString> pairReplyCode(const QString& body);

// Uploads the file at filePath as fileName. Completes when the tablet accepted it (status 200,
// or closing after every byte was sent) or the cancel token was cancelled; throws
// UploadFileException for another status, or the connection, file or conversion error.
QCoro::Task<> socketFileUpload(QString address, QString fileName, QString filePath, QString token,
                               http::CancelToken cancel, UploadProgress progress);
// The same from an open device of total bytes (the file, or a test's own device).
QCoro::Task<> socketStreamUpload(QString address, QString fileName, std::shared_ptr<QIODevice> file, qint64 total,
                                 QString token, http::CancelToken cancel, UploadProgress progress);

// The header block of an upload, as text (the upload sends it in GB 18030). CR and LF in a
// value become "_".
QString uploadHeaderBlock(const QString& fileName, const QString& token, const QString& clientId, qint64 total);
// text in GB 18030; throws IwError when the converter fails or gives nothing.
QByteArray toGb18030(const QString& text);

// The status of an answer's first line ("HTTP/1.1 200 OK" gives 200); -1 when it has no second
// part or that part is no number.
int _parseHttpStatusCode(const QString& text);

// Whether a TCP connection to the transfer port of address opens within 5 s.
QCoro::Task<bool> checkPort(QString address);

}  // namespace iw::assistant::transfer_provider
