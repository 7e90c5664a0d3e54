/*
 * Talks to a tablet at a given address: pairing and unpairing go through an HTTP client, while a
 * file goes over a raw TCP socket whose text is written here by hand. An upload builds its header
 * block, connects, streams the file in blocks and then waits for a single end, set by a status
 * reply, an error, a close or a cancel. UploadRun holds the state that the stream and the socket
 * handlers share. It lives in the upload coroutine's frame, so the cancel subscription, which
 * refers to it, is removed before the coroutine returns.
 */
#include "assistant/model/net/transfer_provider.h"

#include "assistant/model/net/completion.h"
#include "assistant/model/net/net_exception.h"
#include "assistant/model/net/tablet_link_ports.h"
#include "assistant/model/net/tcp_connect.h"
#include "http_client/http_client.h"
#include "lib_base/alog.h"
#include "lib_base/dependency_registry.h"
#include "lib_base/link_device_storage.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QRandomGenerator>
#include <QStringDecoder>
#include <QUrl>

#include <unicode/ucnv.h>

#include <array>
#include <exception>

namespace iw::assistant::transfer_provider {
namespace {

constexpr qint64 kBlockSize = 64 * 1024;
// The most of the file that waits in the socket's buffer: the file is streamed, never read whole.
constexpr qint64 kBufferedBytes = 1024 * 1024;

QString clientId() { return DependencyRegistry::instance().find<LinkDeviceStorage>()->_getClientId(); }

#ifndef NDEBUG
// The request's line for the debug log, its pairing secrets starred.
QString masked(const http::HttpRequest& request) {
    QString line = request.method + QLatin1Char(' ') + request.uri().toString();
    for (const auto& [name, value] : request.headers) {
        const bool secret = name == QLatin1String("pairing-token") || name == QLatin1String("paircode");
        line += QLatin1Char(' ') + name + QLatin1Char(':') + (secret ? QStringLiteral("***") : value);
    }
    return line;
}
#endif

// The tablet link's one HTTP client: no base address, no time limits, no cloud interceptors;
// requests are logged (masked) in debug builds only.
http::HttpClient& tabletClient() {
    // Built on first use and never deleted, so no destructor runs for it at program exit.
    static http::HttpClient* client = [] {
        auto* made = new http::HttpClient(http::HttpOptions{});
#ifndef NDEBUG
        made->addInterceptor(http::Interceptor{
            .onRequest = [](http::HttpRequest request) -> QCoro::Task<http::RequestStep> {
                ALog(QStringLiteral("tablet request ") + masked(request));
                co_return http::RequestStep::next(std::move(request));
            },
            .onResponse = {},
            .onError = {},
        });
#endif
        return made;
    }();
    return *client;
}

// Line breaks become underscores because CR LF ends a header line: a file name holding one would
// otherwise start a header of its own.
QString headerValue(QString value) {
    value.replace(QLatin1Char('\r'), QLatin1Char('_'));
    value.replace(QLatin1Char('\n'), QLatin1Char('_'));
    return value;
}

// One upload on its connection: the reply handling and the stream meet here, and whichever
// ends it first (status, error, close, cancel) decides.
class UploadRun : public QObject {
    Q_OBJECT
public:
    QTcpSocket socket;
    Completion end;
    std::exception_ptr failure;
    bool streamDone = false;  // every byte of the file handed to the socket
    bool errorSeen = false;

    // The first end wins: a failure that comes after the run is decided is dropped. The exception
    // is stored before complete(), since the upload reads it once its wait on end is over, and
    // wake() releases a stream that is waiting for buffer room.
    void fail(std::exception_ptr error) {
        if (end.done()) return;
        failure = std::move(error);
        end.complete();
        emit wake();
    }
    // Success is simply an end with no failure stored; an earlier failure stays in place and is
    // still thrown.
    void succeed() {
        end.complete();
        emit wake();
    }

signals:
    // Something happened that the stream waits for: bytes written, or the end.
    void wake();
};

// Judges the upload by the status code of what the tablet sent. 200 succeeds; any other number,
// and the -1 of an unreadable status line, fails with UploadFileException.
void onReply(UploadRun& run) {
    const QByteArray block = run.socket.readAll();
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(block);
    if (decoder.hasError()) {
        ALog(QStringLiteral("LISTEN: invalid UTF-8 answer dropped"), ALogMode::error);
        // The run is left undecided here, so a later reply, an error or the close settles it.
        return;
    }
    ALog(QStringLiteral("LISTEN:") + text);
    const int code = _parseHttpStatusCode(text);
    ALog(QStringLiteral("code:") + QString::number(code));
    if (code == 200) run.succeed();
    else run.fail(std::make_exception_ptr(UploadFileException(code)));
}

void onClosed(UploadRun& run) {
    ALog(QStringLiteral("onDone"));
    // The error handler has already failed the run with the more exact reason.
    if (run.errorSeen) return;
    // Closing counts as acceptance only once every byte of the file went out.
    if (run.streamDone && run.socket.bytesToWrite() == 0) run.succeed();
    else run.fail(std::make_exception_ptr(IwError(QStringLiteral("SocketException: the tablet closed the connection before the file was sent"))));
}

// Holds the stream back while more than 1 MiB is unsent. Each bytesWritten signal wakes it to
// check again, and so does the end of the run, without which it could wait on a dead socket. With
// room to spare it returns without suspending.
QCoro::Task<> waitForRoom(UploadRun& run) {
    while (!run.end.done() && run.socket.bytesToWrite() > kBufferedBytes) {
        co_await qCoro(&run, &UploadRun::wake);
    }
}

// Streams the file's bytes, reporting progress and honouring the cancel token.
QCoro::Task<> addProgress(UploadRun& run, QIODevice& file, qint64 total, const http::CancelToken& cancel,
                          const UploadProgress& progress) {
    qint64 sent = 0;
    QByteArray block(kBlockSize, Qt::Uninitialized);
    while (sent < total && !run.end.done()) {
        if (cancel.isCancelled()) {
            ALog(QStringLiteral("addStream error cancelled"));
            co_return;
        }
        // The last read is cut to what remains, so a file that grows meanwhile still sends exactly
        // total bytes. With a total of 150000 the reads ask for at most 65536 bytes, and full
        // reads give blocks of 65536, 65536 and 18928.
        const qint64 read = file.read(block.data(), std::min(kBlockSize, total - sent));
        // Reading 0 bytes is an error as well: the file ended early, although content-length has
        // already announced the full total.
        if (read <= 0) {
            const QString error = QStringLiteral("FileSystemException: ") + file.errorString();
            ALog(QStringLiteral("addStream error ") + error);
            run.fail(std::make_exception_ptr(IwError(error)));
            co_return;
        }
        run.socket.write(block.constData(), read);
        sent += read;
        // Counts bytes handed to the socket, not bytes the tablet has received; up to about 1 MiB
        // may still be waiting.
        if (progress) progress(sent, total);
        co_await waitForRoom(run);
    }
    // The loop also stops when the run ends early, hence the check. An empty file skips the loop
    // and is done at once.
    if (sent == total) run.streamDone = true;
    // The stream may end after the tablet closed: that close counts now.
    if (run.socket.state() == QAbstractSocket::UnconnectedState && !run.end.done()) onClosed(run);
}

}  // namespace

// Hashes 128 random bits from the system generator with SHA-256 and returns 64 lowercase hex
// digits.
QString generateRandomToken() {
    std::array<quint32, 4> words{};
    QRandomGenerator::system()->fillRange(words.data(), words.size());
    QByteArray bytes;
    for (quint32 word : words) {
        // Takes the low byte first, whatever the CPU's byte order: 0x04030201 gives 01 02 03 04.
        for (int i = 0; i < 4; ++i) bytes.append(static_cast<char>(word >> (8 * i) & 0xFF));
    }
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// The bound is exclusive, so the result runs from 100000 to 999998 and has six digits every time.
int makePairCode() { return 100000 + static_cast<int>(QRandomGenerator::system()->bounded(899999)); }

QString getMyDeviceName() { return QStringLiteral("Inkwarden Tandro"); }

// Percent-encodes the UTF-8 bytes but leaves !*'() as they are, so "My Pad (2)" becomes
// "My%20Pad%20(2)". pair() relies on this to put any display name into a header as plain ASCII.
QString encodeUriComponent(const QString& text) {
    return QString::fromLatin1(QUrl::toPercentEncoding(text, QByteArrayLiteral("!*'()")));
}

// Sends an empty-bodied POST whose headers carry the whole request; the status header tells
// pairing (1) from unpairing (2). The reply is returned as it came, for the caller to interpret.
QCoro::Task<http::HttpResponse> pair(QString address, QString displayName, int pairCode, QString token,
                                      std::optional<http::CancelToken> cancel, bool unpair) {
    ALog(QStringLiteral(" pair() unpair ") + (unpair ? QStringLiteral("true") : QStringLiteral("false")), ALogMode::warning);
    http::HttpRequest request = tabletClient().prepare(
        QStringLiteral("POST"),
        QStringLiteral("http://%1:%2/").arg(address).arg(tabletLinkPorts().transfer));
    request.responseType = http::ResponseType::plain;
    request.headers.emplace_back(QStringLiteral("status"), unpair ? QStringLiteral("2") : QStringLiteral("1"));
    request.headers.emplace_back(QStringLiteral("paircode"), QString::number(pairCode));
    request.headers.emplace_back(QStringLiteral("pairing-devices"), clientId());
    request.headers.emplace_back(QStringLiteral("pairing-token"), token);
    request.headers.emplace_back(QStringLiteral("devicename"), encodeUriComponent(displayName));
    // An unpair request ignores the caller's token, so cancelling does not stop it.
    if (cancel && !unpair) request.cancelToken = *cancel;
    co_return co_await tabletClient().send(std::move(request));
}

// Cuts the code out of a reply by text, not with a JSON parser: "{code:200,msg:ok}" splits at the
// comma, and dropping the six characters of "{code:" leaves "200". A body without a comma gives
// nullopt; a first field without the marker is returned unchanged.
std::optional<QString> pairReplyCode(const QString& body) {
    const QStringList fields = body.split(QLatin1Char(','));
    if (fields.size() < 2) return std::nullopt;
    QString code = fields[0];
    const qsizetype marker = code.indexOf(QLatin1String("{code:"));
    if (marker >= 0) code.remove(marker, 6);
    return code;
}

// Takes the second word of the first line: "HTTP/1.1 200 OK" gives 200. Trimming matters when the
// line ends right after the number, as a carriage return would then cling to it. Returns -1 when
// there is no second word or it is not a number.
int _parseHttpStatusCode(const QString& text) {
    const QString firstLine = text.section(QLatin1Char('\n'), 0, 0);
    const QStringList parts = firstLine.split(QLatin1Char(' '));
    if (parts.size() < 2) return -1;
    bool isNumber = false;
    const int code = parts[1].trimmed().toInt(&isNumber, 10);
    if (!isNumber) {
        ALog(QStringLiteral("Failed to parse status code: FormatException: ") + parts[1]);
        return -1;
    }
    return code;
}

// Builds "name:value" lines, each ended by CR LF, with no blank line after the last. Here
// content-length is the size of the file alone.
QString uploadHeaderBlock(const QString& fileName, const QString& token, const QString& id, qint64 total) {
    const std::pair<const char*, QString> headers[] = {
        {"name", fileName},
        {"version", QStringLiteral("2")},
        {"devicename", getMyDeviceName()},
        {"pairing-token", token},
        {"pairing-devices", id},
        {"content-length", QString::number(total)},
    };
    QString block;
    for (const auto& [name, value] : headers) {
        block += QLatin1String(name) + QLatin1Char(':') + headerValue(value) + QStringLiteral("\r\n");
    }
    return block;
}

QByteArray toGb18030(const QString& text) {
    UErrorCode status = U_ZERO_ERROR;
    UConverter* converter = ucnv_open("gb18030", &status);
    if (U_FAILURE(status)) throw IwError(QStringLiteral("gb18030 converter: ") + QString::fromLatin1(u_errorName(status)));
    const auto* source = reinterpret_cast<const UChar*>(text.utf16());
    // A first pass without a buffer only measures. ICU reports the needed length together with
    // U_BUFFER_OVERFLOW_ERROR, which is therefore expected here.
    const int32_t length = ucnv_fromUChars(converter, nullptr, 0, source, static_cast<int32_t>(text.size()), &status);
    QByteArray bytes;
    if (status == U_BUFFER_OVERFLOW_ERROR || U_SUCCESS(status)) {
        // ICU calls do nothing when handed a failed status, so it must be cleared before the real
        // conversion.
        status = U_ZERO_ERROR;
        bytes.resize(length);
        ucnv_fromUChars(converter, bytes.data(), length, source, static_cast<int32_t>(text.size()), &status);
    }
    ucnv_close(converter);
    // An exactly filled buffer leaves no room for a terminator, which ICU reports as a warning,
    // not a failure. Empty output is refused, so empty text throws.
    if (U_FAILURE(status) || bytes.isEmpty()) throw IwError(QStringLiteral("gb18030 conversion failed"));
    return bytes;
}

// Opens the file before any connection is made, so a missing file fails without touching the
// network. The size read here becomes both the announced length and the amount to send.
QCoro::Task<> socketFileUpload(QString address, QString fileName, QString filePath, QString token,
                               http::CancelToken cancel, UploadProgress progress) {
    auto file = std::make_shared<QFile>(filePath);
    if (!file->open(QIODevice::ReadOnly)) {
        throw IwError(QStringLiteral("PathNotFoundException: Cannot open file, path = '") + filePath +
                      QStringLiteral("' (") + file->errorString() + QStringLiteral(")"));
    }
    const qint64 total = file->size();
    co_await socketStreamUpload(std::move(address), std::move(fileName), file, total, std::move(token), std::move(cancel),
                                std::move(progress));
}

// Returns normally on success and also on cancel, so the caller must look at its own token to tell
// them apart. Connection, file and status failures are thrown.
QCoro::Task<> socketStreamUpload(QString address, QString fileName, std::shared_ptr<QIODevice> file, qint64 total,
                                 QString token, http::CancelToken cancel, UploadProgress progress) {
    const QByteArray headerBlock = toGb18030(uploadHeaderBlock(fileName, token, clientId(), total));
    UploadRun run;
    co_await connectTcp(run.socket, address, tabletLinkPorts().transfer, std::chrono::seconds(5));

    QObject::connect(&run.socket, &QTcpSocket::readyRead, &run, [&run] { onReply(run); });
    QObject::connect(&run.socket, &QTcpSocket::bytesWritten, &run, &UploadRun::wake);
    QObject::connect(&run.socket, &QTcpSocket::errorOccurred, &run, [&run](QAbstractSocket::SocketError error) {
        // The tablet closing is handled as a close, not as an error.
        if (error == QAbstractSocket::RemoteHostClosedError) return;
        ALog(QStringLiteral("onError : SocketException: ") + run.socket.errorString(), ALogMode::error);
        run.errorSeen = true;
        run.fail(std::make_exception_ptr(IwError(QStringLiteral("SocketException: ") + run.socket.errorString())));
    });
    QObject::connect(&run.socket, &QTcpSocket::disconnected, &run, [&run] {
        if (run.end.done()) return;
        // A reply may still sit unread when the connection closes; its status code takes
        // precedence over the close.
        if (run.socket.bytesAvailable() > 0) onReply(run);
        if (!run.end.done()) onClosed(run);
    });
    const int cancelSubscription = cancel.subscribe([&run] {
        ALog(QStringLiteral("user cancel"));
        run.succeed();
    });

    // The header block goes out first, in GB18030, followed by the request line and Host in UTF-8,
    // then the file's bytes.
    run.socket.write(headerBlock);
    run.socket.write(QStringLiteral("POST / HTTP/1.1\r\nHost:%1\r\n\r\n\r\n").arg(address).toUtf8());
    co_await addProgress(run, *file, total, cancel, progress);
    co_await run.end.wait();
    cancel.unsubscribe(cancelSubscription);
    // Handlers come off before abort(), so the signals it raises no longer reach the run. abort()
    // also drops unsent bytes after a cancel or failure.
    run.socket.disconnect(&run);
    run.socket.abort();
    if (run.failure) std::rethrow_exception(run.failure);
}

// Opens a connection to the transfer port and drops it without sending anything. A refusal or a
// five-second timeout is logged and returned as false, not thrown.
QCoro::Task<bool> checkPort(QString address) {
    QTcpSocket socket;
    try {
        co_await connectTcp(socket, address, tabletLinkPorts().transfer, std::chrono::seconds(5));
        socket.abort();
        co_return true;
    } catch (const std::exception& error) {
        ALog(QStringLiteral("Cannot connect to ") + address + QStringLiteral(":") + QString::number(tabletLinkPorts().transfer) +
             QStringLiteral(" ") + QString::fromUtf8(error.what()));
        co_return false;
    }
}

}  // namespace iw::assistant::transfer_provider

#include "transfer_provider.moc"
