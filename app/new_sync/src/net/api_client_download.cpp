// ApiClient::downFile: one resumable download into a temporary file of the download cache.

#include "new_sync/net/api_client.h"

#include "lib_base/alog.h"
#include "lib_base/server_addresses.h"
#include "lib_base/sync_directory/path_rules.h"
#include "lib_base/translation.h"
#include "net/download_temp_file.h"
#include "new_sync/file_manager/sync_cache_folders.h"
#include "new_sync/net/file_client.h"
#include "new_sync/net/process_upload_url.h"
#include "new_sync/utils/sync_errors.h"

#include <QFileInfo>

namespace iw::file_sync {
namespace {

// The temporary path in its canonical form, which is where the bytes go; a path outside the
// download cache is refused before anything is touched.
QString checkedTempPath(const QString& tempPath) {
    const PathRules& rules = platformPathRules();
    const QString path = rules.canonical(tempPath);
    if (!rules.isInside(path, rules.canonical(downloadCacheFolder()))) throw SyncException(ErrorCode::PATH_ILLEGAL, tempPath);
    return path;
}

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
    qint64 start = 0;      // bytes of the file that came before this answer
    qint64 expected = 0;   // the cloud file's size
    qint64 announced = 0;  // bytes this answer brings
    qint64 received = 0;
    http::ProgressCallback progress;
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
        ALog(QStringLiteral("The server answered the range with the whole file; writing it from byte 0"));
        try {
            QCoro::Task<> cutting = stream->file->truncate(0);
            co_await std::move(cutting);
        } catch (...) {
            stream->fileFailure = std::current_exception();
            throw;
        }
        stream->start = 0;
    }
    stream->announced = length >= 0 ? length : stream->expected - stream->start;
}

QCoro::Task<> writeBody(std::shared_ptr<BodyStream> stream, QByteArray chunk) {
    const qint64 length = chunk.size();
    if (stream->start + stream->received + length > stream->expected) {
        // A body longer than the announced size is not the cloud's file: no byte past the size
        // is written, and an endless body cannot fill the disk.
        ALog(QStringLiteral("The download runs past its %1 bytes; it is stopped").arg(stream->expected), ALogMode::warning);
        stream->fileFailure = std::make_exception_ptr(SyncException(ErrorCode::MD5_ERROR));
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
    if (stream->progress) stream->progress(stream->start + stream->received, stream->start + stream->announced);
}

// The error a failed request ends the download with; a missing cloud file names its local path.
std::exception_ptr classified(const http::HttpError& error, const QString& localPath) {
    ALog(QStringLiteral("HttpError exception: ") + error.text());
    if (error.response() && error.response()->statusCode == 404)
        return std::make_exception_ptr(
            SyncHttpException(404, std::nullopt, tr(QStringLiteral("file_explorer_download_file_not_exists")), localPath));
    return std::make_exception_ptr(error);
}

}  // namespace

QCoro::Task<http::HttpResponse> ApiClient::downFile(QString tempPath, QString url, qint64 size, QString localPath,
                                                    http::ProgressCallback progress) {
    const QString path = checkedTempPath(tempPath);
    if (F::isPrivate()) url = processUploadUrl(url);
    ALog(QStringLiteral("downFile downloadingFile ") + path);

    const QFileInfo found(path);
    if (found.exists()) ALog(QStringLiteral("Resuming download from byte %1").arg(found.size()));
    if (found.exists() && found.size() == size) {
        if (progress) progress(size, size);
        co_return completeWithoutRequest(url);
    }
    DownloadTempFile::Start start = DownloadTempFile::Start::keepBytes;
    if (found.exists() && found.size() > size) {
        // Every range would start past the end: begin again from the first byte.
        ALog(QStringLiteral("The temporary file holds %1 bytes of a %2-byte file; starting from byte 0").arg(found.size()).arg(size));
        start = DownloadTempFile::Start::empty;
    }

    QCoro::Task<std::shared_ptr<DownloadTempFile>> opening = DownloadTempFile::open(path, start);
    auto stream = std::make_shared<BodyStream>();
    stream->file = co_await std::move(opening);
    stream->start = stream->file->lastValidPosition();
    stream->expected = size;
    stream->progress = std::move(progress);

    http::HttpClient& client = fileClient();
    http::HttpRequest request = client.prepare(QStringLiteral("GET"), url);
    request.responseType = http::ResponseType::bytes;
    if (stream->start > 0) request.setHeader(QStringLiteral("Range"), QStringLiteral("bytes=%1-").arg(stream->start));
    request.cancelToken = listedToken();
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
        failure = stream->fileFailure ? stream->fileFailure : classified(error, localPath);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        QCoro::Task<> abandoning = stream->file->abandon();
        co_await std::move(abandoning);
        std::rethrow_exception(failure);
    }
    ALog(QStringLiteral("download complete"));
    QCoro::Task<> finishing = stream->file->finish();
    co_await std::move(finishing);
    co_return response;
}

}  // namespace iw::file_sync
