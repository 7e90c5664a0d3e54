/*
 * Uploads a file to the private cloud in chunks and can carry on after an interruption.
 * uploadMultiFileResume reads the record kept in the key store under the caller's resume key; when
 * _checkPartInfo turns it down, a fresh record is built and saved before anything is sent. Each
 * part without a tag is copied to a temporary file by _createTempPartFile, posted by uploadFile,
 * judged, and then marked in the record, which is saved again. The record is therefore the only
 * state shared between runs, and it is cleared once the last part has gone through.
 */
#include "new_sync/net/private_cloud.h"

#include "core/clock.h"
#include "lib_base/alog.h"
#include "lib_base/auth_service.h"
#include "lib_base/dependency_registry.h"
#include "lib_base/http_manager.h"
#include "lib_base/sync_directory/path_rules.h"
#include "lib_base/translation.h"
#include "new_sync/file_manager/file_manager.h"
#include "new_sync/file_manager/sync_cache_folders.h"
#include "new_sync/net/file_client.h"
#include "sync_base/transfer/private_cloud_upload.h"
#include "sync_base/transfer/process_upload_url.h"
#include "new_sync/utils/sync_errors.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <QUuid>
#include <QtConcurrent/QtConcurrentRun>
#include <qcoro/qcorofuture.h>

#include <algorithm>
#include <cmath>

namespace iw::file_sync {
namespace {

// Compared with retryCount on entry: calls with 0, 1 and 2 do the work, a call with 3 throws at
// once.
constexpr int maxAttempts = 3;
// Marks a part as sent. The upload loop tests only whether a tag is present, never its text.
const QString uploadedTag = QStringLiteral("uploaded");

qint64 nowMs() { return std::chrono::duration_cast<std::chrono::milliseconds>(clock().now().time_since_epoch()).count(); }

QString retryText() { return tr(QStringLiteral("file_explorer_sync_please_retry")); }

sync_base::PrivateCloudForm formOf(const QString& url, const QString& file, const QString& fileName, http::ProgressCallback progress) {
    return sync_base::PrivateCloudForm{
        .url = url,
        .file = file,
        .fileName = fileName,
        .progress = std::move(progress),
        .refused = [] { return std::make_exception_ptr(SyncHttpException(-1, std::nullopt, retryText())); },
        .log = [](const QString& line) { ALog(line); },
    };
}

bool insideUploadFolder(const QString& path) {
    const PathRules& rules = platformPathRules();
    return rules.isInside(rules.canonical(path), rules.canonical(uploadCacheFolder()));
}

// The address with the three chunk parameters set: a parameter of the same name keeps its place
// and takes the new value (later repeats of it go), the others are appended; everything else of
// the query stays as it was written.
QString chunkUrl(const QString& uploadUrl, const QString& uploadId, qint64 totalChunks, qint64 partNumber) {
    // For example, with uploadId u1, totalChunks 3 and partNumber 2, the query
    // a=1&partNumber=9&partNumber=8 becomes a=1&partNumber=2&uploadId=u1&totalChunks=3.
    QUrl url(uploadUrl, QUrl::TolerantMode);
    const std::vector<std::pair<QString, QString>> wanted{{QStringLiteral("uploadId"), uploadId},
                                                          {QStringLiteral("totalChunks"), QString::number(totalChunks)},
                                                          {QStringLiteral("partNumber"), QString::number(partNumber)}};
    std::vector<bool> placed(wanted.size(), false);
    QStringList items;
    const QString query = url.query(QUrl::FullyEncoded);
    for (const QString& item : query.split(QLatin1Char('&'), Qt::SkipEmptyParts)) {
        // The name is decoded for the comparison alone, so an escaped spelling of a wanted name is
        // still recognised while other items are passed on untouched.
        const QString key = QUrl::fromPercentEncoding(item.section(QLatin1Char('='), 0, 0).toUtf8());
        const auto found = std::find_if(wanted.begin(), wanted.end(), [&](const auto& pair) { return pair.first == key; });
        if (found == wanted.end()) {
            items << item;
            continue;
        }
        const std::size_t index = std::size_t(found - wanted.begin());
        if (placed[index]) continue;
        placed[index] = true;
        items << found->first + QLatin1Char('=') + QString::fromUtf8(QUrl::toPercentEncoding(found->second));
    }
    for (std::size_t i = 0; i < wanted.size(); ++i)
        if (!placed[i]) items << wanted[i].first + QLatin1Char('=') + QString::fromUtf8(QUrl::toPercentEncoding(wanted[i].second));
    // Every item is already percent-encoded here, so the query must not be set in decoded mode,
    // which would escape the percent signs a second time.
    url.setQuery(items.join(QLatin1Char('&')), QUrl::StrictMode);
    return url.toString(QUrl::FullyEncoded);
}

// Why the server refused an answered chunk, or none when it took it. The message is the body's
// "errorMsg" (absent for no text); a refusal whose message is not text cannot be read.
struct Verdict {
    bool accepted = true;
    std::optional<QString> message;
};

// A status outside 200 to 299 is a refusal without a message. Within that range only a JSON object
// whose "success" is the boolean false refuses; a body that is no object, or has no boolean there,
// counts as accepted. So 200 with success false and errorMsg "full" gives a refusal saying "full".
Verdict judge(const http::HttpResponse& response) {
    if (response.statusCode < 200 || response.statusCode > 299) return {false, std::nullopt};
    const auto* body = std::get_if<nlohmann::ordered_json>(&response.data);
    if (!body || !body->is_object()) return {};
    const auto success = body->find("success");
    if (success == body->end() || !success->is_boolean() || success->get<bool>()) return {};
    const auto message = body->find("errorMsg");
    if (message == body->end() || message->is_null()) return {false, std::nullopt};
    if (!message->is_string()) return {false, QStringLiteral("Response parsing error")};
    return {false, QString::fromStdString(message->get<std::string>())};
}

// The chunk copy made on a worker: its path, or why it could not be made.
struct PartCopy {
    QString path;
    QString error;
};

// Copies the bytes from start up to but not including end. It runs on a worker thread and reports
// a failure as text in the result, which _createTempPartFile turns into an exception.
PartCopy copyRange(const QString& source, qint64 start, qint64 end, const QString& folder) {
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) return {{}, in.errorString()};
    if (start < 0 || end < start || !in.seek(start)) return {{}, QStringLiteral("no byte %1 in the file").arg(start)};
    // Named by the time; a name taken (another upload in the same millisecond) moves on by one.
    QFile out;
    for (qint64 stamp = nowMs();; ++stamp) {
        out.setFileName(folder + QStringLiteral("/part_") + QString::number(stamp) + QStringLiteral(".tmp"));
        // NewOnly makes the open fail when the name exists, so creating the file also claims the
        // name and two uploads cannot share one.
        if (out.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner)) break;
        // A failed open with no file of that name has another cause, such as a missing folder;
        // without this exit the loop would try new names forever.
        if (!out.exists()) return {{}, out.errorString()};
    }
    // One mebibyte at a time keeps memory use independent of the part size: a range of 2.5 MiB is
    // read as 1, 1 and 0.5 MiB.
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    for (qint64 remaining = end - start; remaining > 0;) {
        const qint64 read = in.read(buffer.data(), std::min<qint64>(remaining, buffer.size()));
        QString error;
        // The loop runs only while bytes are still owed, so a read of 0 is an error too: the
        // source is shorter than the range expects.
        if (read <= 0) error = QStringLiteral("the file ends before byte %1").arg(end);
        else if (out.write(buffer.constData(), read) != read) error = out.errorString();
        if (!error.isEmpty()) {
            // The caller gets no path along with an error, so the partial file has to be removed
            // here.
            out.remove();
            return {{}, error};
        }
        remaining -= read;
    }
    // Buffered bytes may reach the disk only now, so a write failure can still show up at this
    // point, before the path is handed out.
    if (!out.flush()) {
        const QString error = out.errorString();
        out.remove();
        return {{}, error};
    }
    return {out.fileName(), {}};
}

// An empty path means that no chunk file was made.
void removeQuietly(const QString& path) {
    if (!path.isEmpty()) QFile::remove(path);
}

QString recordText(const PrivateCloudPartInfo& info) { return QString::fromStdString(info.toJson().dump()); }

// Sets every field _checkPartInfo asks for, so a later run can accept the record. The part list is
// fixed here: a resumed upload uses the stored ranges, whatever partSize it is called with.
PrivateCloudPartInfo freshRecord(const QString& file, const QString& url, qint64 partSize) {
    PrivateCloudPartInfo info;
    const qint64 length = QFileInfo(file).size();
    info.uploadId = QString::number(nowMs()) + QLatin1Char('_') + QUuid::createUuid().toString(QUuid::WithoutBraces);
    info.progress = 0;
    info.parts = PrivateCloud::_calculateParts(length, partSize);
    info.filePath = file;
    info.total = length;
    info.uploadUrl = url;
    return info;
}

// Turns the progress of one request into progress of the whole file. The request's total can
// differ from the chunk's length, so the sent share is scaled: with 10,000 bytes done, a chunk of
// 5,000 and a request at 2,600 of 5,200, it reports 12,500. A request total of zero or less
// reports just the bytes done before.
http::ProgressCallback chunkProgress(http::ProgressCallback progress, qint64 done, qint64 length, qint64 total) {
    if (!progress) return {};
    return [progress, done, length, total](qint64 sent, qint64 requestTotal) {
        const qint64 share = requestTotal > 0 ? std::llround(double(sent) / double(requestTotal) * double(length)) : 0;
        progress(done + share, total);
    };
}

}  // namespace

QCoro::Task<http::HttpResponse> PrivateCloud::uploadFile(QString url, QString file, QString fileName, http::ProgressCallback progress) {
    return sync_base::privateCloudFormUpload(fileClient(), formOf(url, file, fileName, std::move(progress)));
}

// Returns the upload id under which all the parts were sent. The arguments are taken by value
// because the coroutine outlives the call expression across its suspensions.
QCoro::Task<QString> PrivateCloud::uploadMultiFileResume(qint64 partSize, QString uploadUrl, QString file, QString fileName,
                                                         http::CancelToken cancelToken, QString resumeKey,
                                                         http::ProgressCallback progress, int retryCount) {
    const QString url = sync_base::processUploadUrl(uploadUrl);
    if (retryCount >= maxAttempts) {
        ALog(QStringLiteral("[断点续传] 重试次数已达上限(3)，停止重试"));
        throw SyncHttpException(500, std::nullopt, retryText());
    }
    // Checked before the key store is read or a chunk is made, so a refused address leaves a
    // stored record as it was.
    if (!sync_base::onApiOrigin(url)) {
        ALog(QStringLiteral("PrivateCloud upload refused: the address is not on the signed-in server: ") + url);
        throw SyncHttpException(-1, std::nullopt, retryText());
    }

    const std::optional<PrivateCloudPartInfo> stored = co_await _keyStoreRead(resumeKey);
    PrivateCloudPartInfo info;
    if (_checkPartInfo(stored, file)) {
        info = *stored;
    } else {
        ALog(QStringLiteral("[断点续传] 本地分片进度无效，重新开始上传"));
        // The record is saved before the first chunk goes out, so a run cut off during that chunk
        // can continue under the same upload id.
        info = freshRecord(file, url, partSize);
        co_await _keyStoreSave(resumeKey, recordText(info));
    }

    // On a resumed upload this starts at the bytes of the parts already sent, so the reported
    // progress does not fall back to zero.
    qint64 done = info.progress.value_or(0);
    const qint64 total = info.total.value_or(0);
    // Both branches above guarantee that parts is set. This is a reference into info, so a tag set
    // in the loop is part of what recordText writes.
    std::vector<PrivateCloudPart>& parts = *info.parts;
    for (PrivateCloudPart& part : parts) {
        if (part.partETag) continue;
        // Cancellation is looked at before each unsent chunk. The record stays in the key store,
        // so a later call with the same key goes on from here.
        if (cancelToken.isCancelled()) {
            http::HttpRequest request = fileClient().prepare(QStringLiteral("POST"), url);
            throw http::HttpError(http::HttpErrorKind::cancel, std::move(request), cancelToken.reason());
        }
        const qint64 start = part.partRangeStart.value_or(0);
        const qint64 length = part.partRangeLength.value_or(0);
        QString partFile;
        // The exception is kept and dealt with below the handler because C++ does not allow
        // co_await inside a catch block, and both ways of handling it have to save the record.
        std::exception_ptr failure;
        try {
            partFile = co_await _createTempPartFile(file, start, start + length);
            // The address and id come from the record, not from this call's arguments, so that all
            // chunks of a resumed upload go to the same place under one id.
            const QString address = chunkUrl(info.uploadUrl.value_or(QString()), info.uploadId.value_or(QString()),
                                             qint64(parts.size()), part.partNumber.value_or(0));
            http::ProgressCallback sent = chunkProgress(progress, done, length, total);
            const http::HttpResponse response = co_await uploadFile(address, partFile, fileName, std::move(sent));
            const Verdict verdict = judge(response);
            // A refusal inside an answered request is thrown here so that it takes the same path
            // as a transport failure.
            if (!verdict.accepted) throw SyncHttpException(response.statusCode, std::nullopt, verdict.message.value_or(retryText()));
        } catch (...) {
            failure = std::current_exception();
        }
        // The chunk file goes first, so that a restart never finds one left beside its own.
        removeQuietly(partFile);
        if (failure && _isUrlExpiredError(failure)) {
            ALog(QStringLiteral("[断点续传] 检测到URL过期错误，清除本地进度重新开始上传 (重试次数: ") + QString::number(retryCount + 1) +
                 QLatin1Char(')'));
            // The record must go before the nested call; otherwise that call would accept it and
            // continue with the same address and id. Without it, every part is sent again under a
            // new id. The unprocessed uploadUrl is passed on since the nested call processes it
            // itself.
            co_await _keyStoreSave(resumeKey, std::nullopt);
            const QString restarted =
                co_await uploadMultiFileResume(partSize, uploadUrl, file, fileName, cancelToken, resumeKey, progress, retryCount + 1);
            co_return restarted;
        }
        if (failure) {
            // Parts sent so far keep their tags in the saved record, so the next run sends only
            // the rest.
            co_await _keyStoreSave(resumeKey, recordText(info));
            std::rethrow_exception(failure);
        }
        // Tag and progress change together before the save, so a stored record never counts bytes
        // of an untagged part. If the run ends before the save, the chunk is sent again with the
        // same part number.
        part.partETag = uploadedTag;
        info.progress = info.progress.value_or(0) + length;
        co_await _keyStoreSave(resumeKey, recordText(info));
        done += length;
    }
    co_await _keyStoreSave(resumeKey, std::nullopt);
    const QString uploadId = info.uploadId.value_or(QString());
    co_return uploadId;
}

// Part numbers start at 1 and the count is rounded up. A length of 10 with a partSize of 4 gives
// (10 + 3) / 4 = 3 parts: 0 to 3, 4 to 7, and a last one of 2 bytes from 8. A length or partSize
// of zero or less gives no parts.
std::vector<PrivateCloudPart> PrivateCloud::_calculateParts(qint64 length, qint64 partSize) {
    std::vector<PrivateCloudPart> parts;
    if (length <= 0 || partSize <= 0) return parts;
    const qint64 count = (length + partSize - 1) / partSize;
    for (qint64 i = 0; i < count; ++i) {
        PrivateCloudPart part;
        part.partNumber = i + 1;
        part.partRangeStart = i * partSize;
        part.partRangeLength = std::min(partSize, length - i * partSize);
        parts.push_back(std::move(part));
    }
    return parts;
}

QCoro::Task<QString> PrivateCloud::_createTempPartFile(QString file, qint64 start, qint64 end) {
    const LocalEntity folder = co_await getUploadTempPath();
    // The copying is done on a pool thread so the calling thread is not held up by disk work;
    // run() takes its own copies of the arguments.
    QFuture<PartCopy> copying = QtConcurrent::run(copyRange, file, start, end, folder.path);
    const PartCopy copy = co_await copying;
    if (!copy.error.isEmpty()) throw SyncException(ErrorCode::UNKNOWN, file, QStringLiteral("cannot make the chunk file: ") + copy.error);
    co_return copy.path;
}

// Decides whether a stored record may be continued. One missing field, another file's path, or a
// file that is gone or outside the upload folder makes the caller start afresh.
bool PrivateCloud::_checkPartInfo(const std::optional<PrivateCloudPartInfo>& info, const QString& file) {
    if (!info || !info->filePath || info->filePath->isEmpty() || !info->uploadUrl || info->uploadUrl->isEmpty()) return false;
    if (!info->parts || !info->uploadId) return false;
    // The record chooses nothing itself: it must name the copy being uploaded now.
    if (*info->filePath != file || !insideUploadFolder(file) || !QFileInfo(file).isFile()) return false;
    // Chunks go to the address in the record, so it has to pass the same origin test as the
    // caller's.
    return sync_base::onApiOrigin(*info->uploadUrl);
}

// Rethrows the stored exception to learn its type. Only an HttpError that carries a response can
// match, and its body must be an object with success false and the error code below. The body may
// arrive as parsed JSON or as text; text that does not parse gives a discarded value, which is no
// object, and so the answer is false.
bool PrivateCloud::_isUrlExpiredError(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const http::HttpError& httpError) {
        if (!httpError.response()) return false;
        const http::ResponseData& data = httpError.response()->data;
        nlohmann::ordered_json body;
        if (const auto* json = std::get_if<nlohmann::ordered_json>(&data)) body = *json;
        else if (const auto* text = std::get_if<QString>(&data)) body = nlohmann::ordered_json::parse(text->toStdString(), nullptr, false);
        if (!body.is_object()) return false;
        const auto success = body.find("success");
        const auto code = body.find("errorCode");
        return success != body.end() && *success == false && code != body.end() && *code == "FILE_UPLOAD_FAILED";
    } catch (...) {
        return false;
    }
}

QCoro::Task<> PrivateCloud::_keyStoreSave(QString key, std::optional<QString> text) { return client_.keyStoreSave(std::move(key), std::move(text)); }

QCoro::Task<std::optional<PrivateCloudPartInfo>> PrivateCloud::_keyStoreRead(QString key) {
    return client_.keyStoreRead<PrivateCloudPartInfo>(std::move(key), [](const Json& json) { return PrivateCloudPartInfo::fromJson(json); });
}

}  // namespace iw::file_sync
