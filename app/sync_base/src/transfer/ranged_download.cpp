#include "sync_base/transfer/ranged_download.h"

#include <QFileInfo>

namespace iw::sync_base {
namespace {

// The answer of a download that the temporary file already holds whole.
http::HttpResponse completeWithoutRequest(const QString& url) {
    http::HttpResponse response;
    response.request.path = url;
    response.statusCode = 200;
    response.data = QByteArray();
    return response;
}

// One answer's body on its way into the file.
struct BodyStream {
    std::shared_ptr<DownloadTempFile> file;
    std::function<void(const QString&)> log;
    qint64 start = 0;                // bytes of the file that came before this answer
    std::optional<qint64> expected;  // the file's size, when known
    qint64 announced = 0;            // bytes this answer brings (-1: unknown)
    qint64 received = 0;
    http::ProgressCallback progress;
    std::function<std::exception_ptr()> pastSize;
    // The file's own failure: it goes on in place of the client's wrapping error.
    std::exception_ptr fileFailure;
};

qint64 contentLength(const http::HttpResponse& head) {
    bool known = false;
    const qint64 length = head.header("Content-Length").toLongLong(&known);
    return known ? length : -1;
}

QCoro::Task<> beginBody(std::shared_ptr<BodyStream> stream, int status, qint64 length) {
    if (status == 200 && stream->start > 0) {
        // The range was ignored and the whole file comes: it replaces the partial one.
        stream->log(QStringLiteral("The server answered the range with the whole file; writing it from byte 0"));
        try {
            QCoro::Task<> cutting = stream->file->truncate(0);
            co_await std::move(cutting);
        } catch (...) {
            stream->fileFailure = std::current_exception();
            throw;
        }
        stream->start = 0;
    }
    if (length >= 0) stream->announced = length;
    else stream->announced = stream->expected ? *stream->expected - stream->start : -1;
}

QCoro::Task<> writeBody(std::shared_ptr<BodyStream> stream, QByteArray chunk) {
    const qint64 length = chunk.size();
    if (stream->expected && stream->start + stream->received + length > *stream->expected) {
        // A body longer than the announced size is not the cloud's file: no byte past the size
        // is written, and an endless body cannot fill the disk.
        stream->log(QStringLiteral("The download runs past its %1 bytes; it is stopped").arg(*stream->expected));
        stream->fileFailure = stream->pastSize();
        std::rethrow_exception(stream->fileFailure);
    }
    try {
        QCoro::Task<> writing = stream->file->append(std::move(chunk));
        co_await std::move(writing);
    } catch (...) {
        stream->fileFailure = std::current_exception();
        throw;
    }
    stream->received += length;
    if (stream->progress) stream->progress(stream->start + stream->received, stream->announced < 0 ? -1 : stream->start + stream->announced);
}

}  // namespace

QCoro::Task<http::HttpResponse> downloadRanged(http::HttpClient& client, RangedDownload download) {
    const std::function<void(const QString&)> log = download.file.log;
    const QFileInfo found(download.tempPath);
    if (found.exists()) log(QStringLiteral("Resuming download from byte %1").arg(found.size()));
    if (download.size && found.exists() && found.size() == *download.size) {
        if (download.progress) download.progress(*download.size, *download.size);
        co_return completeWithoutRequest(download.url);
    }
    DownloadTempFile::Start start = DownloadTempFile::Start::keepBytes;
    if (download.size && found.exists() && found.size() > *download.size) {
        // Every range would start past the end: begin again from the first byte.
        log(QStringLiteral("The temporary file holds %1 bytes of a %2-byte file; starting from byte 0").arg(found.size()).arg(*download.size));
        start = DownloadTempFile::Start::empty;
    }

    QCoro::Task<std::shared_ptr<DownloadTempFile>> opening = DownloadTempFile::open(download.tempPath, start, download.file);
    auto stream = std::make_shared<BodyStream>();
    stream->file = co_await std::move(opening);
    stream->log = log;
    stream->start = stream->file->lastValidPosition();
    stream->expected = download.size;
    stream->progress = std::move(download.progress);
    stream->pastSize = std::move(download.pastSize);

    http::HttpRequest request = client.prepare(QStringLiteral("GET"), download.url);
    request.responseType = http::ResponseType::bytes;
    if (stream->start > 0) request.setHeader(QStringLiteral("Range"), QStringLiteral("bytes=%1-").arg(stream->start));
    request.cancelToken = download.cancelToken;
    request.receiveSink.begin = [stream](const http::HttpResponse& head) { return beginBody(stream, head.statusCode, contentLength(head)); };
    request.receiveSink.write = [stream](QByteArray chunk) { return writeBody(stream, std::move(chunk)); };

    std::exception_ptr failure;
    http::HttpResponse response;
    try {
        QCoro::Task<http::HttpResponse> sending = client.send(std::move(request));
        response = co_await std::move(sending);
        QCoro::Task<> flushing = stream->file->flush();
        co_await std::move(flushing);
    } catch (const http::HttpError& error) {
        failure = stream->fileFailure ? stream->fileFailure : download.classify(error);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        QCoro::Task<> abandoning = stream->file->abandon();
        co_await std::move(abandoning);
        std::rethrow_exception(failure);
    }
    log(QStringLiteral("download complete"));
    QCoro::Task<> finishing = stream->file->finish();
    co_await std::move(finishing);
    co_return response;
}

}  // namespace iw::sync_base
