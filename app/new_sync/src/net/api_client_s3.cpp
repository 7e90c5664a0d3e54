// Transfers to an S3-compatible store. The client holds no store credentials: every request
// is signed by the cloud file API, from the apply answer (single upload) or through
// file/s3/auth for exactly the request about to go out (multipart). Store requests go through
// fileClient and carry only the signature headers, never the sign-in token or "channel".

#include "new_sync/net/api_client.h"

#include "lib_base/alog.h"
#include "lib_base/translation.h"
#include "new_sync/net/file_client.h"
#include "new_sync/utils/sync_errors.h"
#include "oss_client/file_range_device.h"
#include "sync_base/transfer/s3_put.h"
#include "net/answer_fields.h"
#include "net/json_text.h"

#include <QFileInfo>
#include <QXmlStreamReader>

namespace iw::file_sync {

// The state of one multipart upload, shared by reference among sendS3Upload, handle,
// completeMultipartUpload and the progress callback of the running part. It has to outlive every
// request made from it; _s3SeparateUploadResume keeps it in its own coroutine frame for that
// reason.
struct S3Upload {
    S3PartInfo record;
    QString resumeKey;
    QString fileServer;
    QString objectKey;
    QString url;  // the object's address, without query
    http::ProgressCallback progress;
    qint64 done = 0;  // bytes of the parts sent in this call
    // The signature of the next part, asked while the record of the one before was saved.
    std::optional<GetS3AuthEntity> nextSignature;
};

namespace {

using sync_base::unsignedPayload;

// This text is what goes into the key store and what readS3Record later rebuilds the record from,
// so toJson and fromJson have to agree on every field a resume uses.
QString recordText(const S3PartInfo& record) { return QString::fromStdString(record.toJson().dump()); }

// A stored record, or an exception when it lacks what a resume needs.
S3PartInfo readS3Record(const Json& json) {
    S3PartInfo record = S3PartInfo::fromJson(json);
    // Later code dereferences these four fields without asking again. An empty part list is
    // refused as well, since sendS3Upload would find nothing to send and go straight to the
    // completion.
    if (!record.key || !record.uploadId || !record.filePath || !record.parts || record.parts->empty())
        throw std::runtime_error("the record misses its key, upload id, file or parts");
    return record;
}

// Outside the coroutines: GCC 12 cannot keep braced temporaries in a coroutine frame.
Json s3AuthBody(const QString& fileServer, const QString& method, const Json& params, const QString& objectKey,
                const std::optional<QString>& data) {
    // The signature fits only a request with the same method, query parameters, object key and
    // body text. Callers therefore build params from the very values they put into the address.
    Json body{{"fileServer", text(fileServer)}, {"method", text(method)}, {"params", params}, {"awsHeaders", Json::object()},
              {"uri", text(objectKey)}};
    // The key is left out when there is no data. Only the completion passes some: the XML it is
    // about to post.
    if (data) body["data"] = text(*data);
    return body;
}

// Stands for the "uploads" query that uploadFileWithSeperate appends to the initiate address; the
// two have to change together.
Json initiateParams() { return Json{{"uploads", ""}}; }

// The same number and upload id that handle writes into the part's address, with the number as
// decimal text: part 3 is signed with "3".
Json partParams(qint64 number, const QString& uploadId) {
    return Json{{"partNumber", std::to_string(number)}, {"uploadId", text(uploadId)}};
}

// The signing parameters of the part at index.
Json partParamsAt(const S3Upload& upload, std::size_t index) {
    // Serves both the part being sent and the one signed ahead, so a signature asked early is made
    // from the same values as one asked on the spot.
    return partParams((*upload.record.parts)[index].partNumber.value_or(0), *upload.record.uploadId);
}

// The part sent after the one at index: the next without an ETag, as the upload's loop takes them.
std::optional<std::size_t> nextUnsentPart(const S3Upload& upload, std::size_t index) {
    // Has to pick the part that sendS3Upload's loop reaches next, because nextSignature does not
    // say which part it is for. With four parts of which the third already has its ETag, index 1
    // leads to index 3, and index 3 to nothing.
    for (std::size_t next = index + 1; next < upload.record.parts->size(); ++next)
        if (!(*upload.record.parts)[next].partETag) return next;
    return std::nullopt;
}

// Matches the "?uploadId=" query of the completion request.
Json completionParams(const QString& uploadId) { return Json{{"uploadId", text(uploadId)}}; }

// Lists the parts in the order of the record. It is called once all of them have an ETag, and its
// text is both signed and posted.
QString completionXml(const std::vector<S3Part>& parts) {
    CompleteMultipartUpload completion;
    completion.cdList = std::vector<CompleteMultipartPart>{};
    for (std::size_t i = 0; i < parts.size(); ++i) {
        CompleteMultipartPart part;
        // The number comes from the position, not from the stored partNumber. The two agree
        // because _calculateParts numbers the parts from 1 in order, so the list must never be
        // sorted otherwise or thinned out.
        part.PartNumber = QString::number(i + 1);
        part.ETag = parts[i].partETag;
        completion.cdList->push_back(part);
    }
    return completion.toXml();
}

// An element's content by the Parker convention: child elements become keys of an object, a
// leaf's text its value.
Json parkerValue(QXmlStreamReader& reader) {
    // On entry the reader stands on a start element, on return on the matching end element. Of
    // several children with the same name the last one wins, and text beside child elements is
    // dropped.
    Json object = Json::object();
    QString leafText;
    // Each nested call consumes its child's end element, so the next end element seen here is this
    // element's own. The atEnd test ends the loop on broken or cut-off XML, where no end element
    // would come.
    while (reader.readNext() != QXmlStreamReader::EndElement && !reader.atEnd()) {
        // The right side of an assignment is evaluated first, so name() is read after the nested
        // call, when the reader stands on the child's end element. That carries the same name as
        // its start element, so the key is still right.
        if (reader.isStartElement()) object[reader.name().toString().toStdString()] = parkerValue(reader);
        else if (reader.isCharacters()) leafText += reader.text();
    }
    // No children means a leaf, and an element without content becomes an empty text. Line breaks
    // and indentation between children also gather in leafText, but are ignored once there is a
    // child.
    if (object.empty()) return text(leafText);
    return object;
}

// The initiate answer: the object under its root element "InitiateMultipartUploadResult".
CreateMultipartUploadResult readInitiateAnswer(const QString& xml) {
    // Skips the XML declaration and anything else before the root element. An answer without an
    // element leaves the loop at its end and fails the name check that follows.
    QXmlStreamReader reader(xml);
    while (!reader.atEnd() && !reader.isStartElement()) reader.readNext();
    if (reader.name() != QLatin1String("InitiateMultipartUploadResult"))
        throw FileApiAnswerError(QStringLiteral("The store's initiate answer is not an InitiateMultipartUploadResult"));
    Json object = parkerValue(reader);
    // parkerValue gives a text instead of an object when the root has no child elements, and it
    // stops silently at a syntax error. Both cases have to be caught here, before fields are read
    // from the result.
    if (reader.hasError() || !object.is_object())
        throw FileApiAnswerError(QStringLiteral("The store's initiate answer cannot be read: ") + reader.errorString());
    object.erase("BlkSize");
    CreateMultipartUploadResult result = CreateMultipartUploadResult::fromJson(object);
    // startS3Upload copies Key and UploadId into the record, where later steps dereference them,
    // so their presence is settled here.
    required(result.Key, "Key");
    required(result.UploadId, "UploadId");
    return result;
}

QString bodyText(const http::HttpResponse& response) { return http::dataText(response.data); }

// Both signs are needed: a 404 with another error code is an ordinary failure and must not cause
// the stored upload to be dropped.
bool isNoSuchUpload(const http::HttpResponse& response) {
    return response.statusCode == 404 && bodyText(response).contains(QStringLiteral("NoSuchUpload"));
}

// The store no longer knows the upload id (it expired or was aborted).
class S3UploadGone : public SyncHttpException {
public:
    // As a SyncHttpException it reaches callers as a plain 404 when it is not handled. Only
    // _s3SeparateUploadResume tells it apart, to start a resumed upload afresh.
    S3UploadGone() : SyncHttpException(404, QStringLiteral("NoSuchUpload"), tr(QStringLiteral("file_explorer_sync_please_retry"))) {}
};

// The response of a call through fileClient, whatever its status.
QCoro::Task<http::HttpResponse> sendAnyStatus(http::HttpRequest request) {
    // Turns the error for a refused status back into a plain response, so that callers can read
    // status and body themselves, for example to find NoSuchUpload in a 404.
    std::optional<http::HttpResponse> refused;
    try {
        QCoro::Task<http::HttpResponse> sending = fileClient().send(std::move(request));
        http::HttpResponse response = co_await std::move(sending);
        co_return response;
    } catch (const http::HttpError& error) {
        // Failures without an answer from the store, such as a lost connection, have no status to
        // look at and go on as exceptions.
        if (error.kind() != http::HttpErrorKind::badResponse || !error.response()) throw;
        // Copied, because the response belongs to the exception, which is gone after the handler.
        refused = *error.response();
    }
    co_return std::move(*refused);
}

// One part's progress into the upload's total: a finished part adds its length once, a
// running one shows as done + sent.
http::ProgressCallback partProgress(S3Upload& upload, qint64 partLength) {
    // The callback keeps a reference to upload and its own counted flag, so each part needs a new
    // one. With done at 8388608 and a part of the same length, sent = 1000000 reports 9388608;
    // sent = 8388608 raises done to 16777216 and reports that.
    return [&upload, partLength, counted = false](qint64 sent, qint64) mutable {
        // Once the part has been counted, further calls are ignored; otherwise a repeated final
        // call would add its length again.
        if (counted || !upload.progress) return;
        if (sent >= partLength) {
            counted = true;
            upload.done += partLength;
            upload.progress(upload.done, *upload.record.total);
        } else {
            upload.progress(upload.done + sent, *upload.record.total);
        }
    };
}

}  // namespace

// Cuts a file into ranges with part numbers from 1. For length 20000000 and partSize 8388608 the
// starts are 0, 8388608 and 16777216, and the last part has 3222784 bytes. An exact multiple gets
// no empty part at the end, a length of 0 gets no parts at all, and partSize must be positive for
// the loop to end.
std::vector<S3Part> ApiClient::_calculateParts(qint64 length, qint64 partSize) {
    std::vector<S3Part> parts;
    for (qint64 i = 0; i * partSize < length; ++i) {
        S3Part part;
        part.partNumber = i + 1;
        part.partRangeStart = i * partSize;
        part.partRangeLength = std::min(partSize, length - i * partSize);
        parts.push_back(part);
    }
    return parts;
}

// Used for a whole small file as well as for one part. body is only borrowed and must stay open
// until the task is done. A refusal by the store comes back as a response, so the caller has to
// check the status.
QCoro::Task<http::HttpResponse> ApiClient::_uploadFileS3(QString url, std::optional<QString> authorization,
                                                         std::optional<QString> amzDate, QIODevice* body, qint64 length,
                                                         http::CancelToken cancel, http::ProgressCallback progress) {
    http::HttpRequest request = sync_base::s3PutRequest(fileClient(), url, authorization, amzDate, body, length);
    request.cancelToken = std::move(cancel);
    request.onSendProgress = std::move(progress);
    return sendAnyStatus(std::move(request));
}

QCoro::Task<CreateMultipartUploadResult> ApiClient::_createMultipartUpload(QString initiateUrl, QString authorization,
                                                                           QString amzDate, http::CancelToken cancel) {
    // Goes through send directly rather than sendAnyStatus: a refused initiate leaves as an
    // exception, and there is no upload id yet that the store could have forgotten.
    http::HttpRequest request = fileClient().prepare(QStringLiteral("POST"), initiateUrl);
    request.setHeader(QStringLiteral("Content-Length"), QStringLiteral("0"));
    request.setHeader(QStringLiteral("Authorization"), authorization);
    request.setHeader(QStringLiteral("x-amz-date"), amzDate);
    request.setHeader(QStringLiteral("x-amz-content-sha256"), unsignedPayload);
    // The answer is XML and has to arrive as text, since readInitiateAnswer parses it itself.
    request.responseType = http::ResponseType::plain;
    request.cancelToken = std::move(cancel);
    QCoro::Task<http::HttpResponse> sending = fileClient().send(std::move(request));
    const http::HttpResponse response = co_await std::move(sending);
    co_return readInitiateAnswer(bodyText(response));
}

QCoro::Task<GetS3AuthEntity> ApiClient::s3Auth(QString fileServer, QString method, Json params, QString objectKey,
                                               std::optional<QString> data) {
    // The token is the one listedToken() gives, so the signing call is cancelled in the same way
    // as the transfer it belongs to.
    QCoro::Task<GetS3AuthEntity> asking =
        apiService().fileS3Auth(channel(), s3AuthBody(fileServer, method, params, objectKey, data), listedToken());
    const GetS3AuthEntity signature = co_await std::move(asking);
    // Called for the check alone, the results are not used. After it callers can dereference both
    // fields.
    required(signature.s3Authorization, "s3Authorization");
    required(signature.xamzDate, "xamzDate");
    co_return signature;
}

// Opens a new upload at the store and returns its record. The sequence is fixed: the initiate
// request needs the signature, and the record needs the upload id from the answer.
QCoro::Task<S3PartInfo> ApiClient::startS3Upload(QString file, QString objectKey, QString initiateUrl, QString fileServer,
                                                 QString resumeKey) {
    ALog(QStringLiteral("taskInfo: isNull reUpload"));
    QCoro::Task<GetS3AuthEntity> signing = s3Auth(fileServer, QStringLiteral("POST"), initiateParams(), objectKey, std::nullopt);
    const GetS3AuthEntity signature = co_await std::move(signing);
    ALog(QStringLiteral("fileS3Auth success"));
    QCoro::Task<CreateMultipartUploadResult> initiating =
        _createMultipartUpload(initiateUrl, *signature.s3Authorization, *signature.xamzDate, listedToken());
    const CreateMultipartUploadResult created = co_await std::move(initiating);
    ALog(QStringLiteral("createMultipartUpload success ") + QString::fromStdString(created.toJson().dump()));
    S3PartInfo record;
    record.bucket = created.Bucket;
    // The key is taken from the store's answer, not from objectKey. A later resume directs its
    // requests to this key, since the upload id belongs to it.
    record.key = created.Key;
    record.uploadId = created.UploadId;
    record.progress = 0;
    record.filePath = file;
    // The parts are cut from the size the copy has on disk now, so the file must not change while
    // the upload or a resume of it is running.
    record.total = QFileInfo(file).size();
    record.parts = _calculateParts(*record.total, _getUploadSize(fileServer));
    // Saved before any part is sent. If the transfer breaks off during the first part, the upload
    // id is already on disk and the next call can go on with it.
    co_await keyStoreSave(resumeKey, recordText(record));
    co_return record;
}

// Sends one part and records it. On normal return the part has its ETag, the record is saved and
// the signature of the next unsent part, if there is one, waits in nextSignature. Any failure
// throws, and the parts recorded so far stay available for a resume.
QCoro::Task<> ApiClient::handle(S3Upload& upload, std::size_t index) {
    // A reference into the record's vector, held across several waits, so the part list must not
    // be replaced or resized while handle runs.
    S3Part& part = (*upload.record.parts)[index];
    const qint64 number = part.partNumber.value_or(0);
    const qint64 length = part.partRangeLength.value_or(0);
    const QString uploadId = *upload.record.uploadId;
    oss::FileRangeDevice body(*upload.record.filePath, part.partRangeStart.value_or(0), length);
    // Opened before a signature is asked, so a missing copy fails without a network call.
    if (!body.openRange()) throw SyncException(ErrorCode::FILE_NOT_EXIST, *upload.record.filePath, body.errorString());
    GetS3AuthEntity signature;
    // Was asked for exactly this index by the previous call. It is taken out and cleared at once,
    // so it cannot be used for a second part.
    if (upload.nextSignature) {
        signature = std::move(*upload.nextSignature);
        upload.nextSignature.reset();
    } else {
        QCoro::Task<GetS3AuthEntity> signing = s3Auth(upload.fileServer, QStringLiteral("PUT"), partParamsAt(upload, index), upload.objectKey, std::nullopt);
        signature = co_await std::move(signing);
    }
    // These are the two parameters partParams had signed; another one added here would have to be
    // signed too.
    const QString partUrl = upload.url + QStringLiteral("?partNumber=") + QString::number(number) + QStringLiteral("&uploadId=") + uploadId;
    QCoro::Task<http::HttpResponse> sending = _uploadFileS3(partUrl, signature.s3Authorization, signature.xamzDate, &body, length,
                                                            listedToken(), partProgress(upload, length));
    const http::HttpResponse response = co_await std::move(sending);
    const QString etag = response.header("ETag");
    // A 2xx answer without an ETag does not count as stored, because the completion has to name
    // the ETag of each part. Such a part stays unsent in the record.
    const bool stored = response.statusCode >= 200 && response.statusCode <= 299 && !etag.isEmpty();
    if (stored) {
        part.partETag = etag;
        upload.record.progress = upload.record.progress.value_or(0) + length;
    }
    const QString saved = recordText(upload.record);
    if (stored) ALog(QStringLiteral("taskInfo: ") + saved);
    // A QCoro task starts running when it is created, so the save is already under way while the
    // next signature is being asked.
    QCoro::Task<> saving = keyStoreSave(upload.resumeKey, saved);
    const std::optional<std::size_t> next = stored ? nextUnsentPart(upload, index) : std::nullopt;
    // After the last part or a failed one there is nothing to sign ahead. A failed part waits for
    // the save too and then goes on to the throws at the end.
    if (!next) {
        co_await std::move(saving);
        if (stored) co_return;
    } else {
        // The next part's signature is asked while the record is saved (the save waits on the
        // disk); no byte of that part goes before the save is done.
        QCoro::Task<GetS3AuthEntity> signing = s3Auth(upload.fileServer, QStringLiteral("PUT"), partParamsAt(upload, *next), upload.objectKey, std::nullopt);
        // Both tasks are awaited before anything is thrown. Leaving on the first failure would
        // drop the signing task while it is still running.
        std::exception_ptr saveFailure;
        try {
            co_await std::move(saving);
        } catch (...) {
            saveFailure = std::current_exception();
        }
        std::exception_ptr signingFailure;
        try {
            upload.nextSignature = co_await std::move(signing);
        } catch (...) {
            signingFailure = std::current_exception();
        }
        // The save failure goes first. If only the signing failed, this part is already on disk as
        // sent and a later call resumes after it.
        if (saveFailure) std::rethrow_exception(saveFailure);
        if (signingFailure) std::rethrow_exception(signingFailure);
        co_return;
    }
    // Asked before the general error, which would otherwise hide the one case that a resumed
    // upload can recover from.
    if (isNoSuchUpload(response)) throw S3UploadGone();
    throw SyncHttpException(response.statusCode, std::nullopt, tr(QStringLiteral("file_explorer_sync_please_retry")));
}

QCoro::Task<> ApiClient::completeMultipartUpload(S3Upload& upload) {
    const QString uploadId = *upload.record.uploadId;
    // Built once and used twice, as the data to be signed and as the body. Building it differently
    // for either use would break the match between signature and request.
    const QString xml = completionXml(*upload.record.parts);
    QCoro::Task<GetS3AuthEntity> signing = s3Auth(upload.fileServer, QStringLiteral("POST"), completionParams(uploadId), upload.objectKey, xml);
    const GetS3AuthEntity signature = co_await std::move(signing);
    http::HttpRequest request = fileClient().prepare(QStringLiteral("POST"), upload.url + QStringLiteral("?uploadId=") + uploadId);
    request.setHeader(QStringLiteral("Authorization"), *signature.s3Authorization);
    request.setHeader(QStringLiteral("x-amz-date"), *signature.xamzDate);
    request.setHeader(QStringLiteral("x-amz-content-sha256"), unsignedPayload);
    request.body = xml.toUtf8();
    request.responseType = http::ResponseType::plain;
    request.cancelToken = listedToken();
    // The upload may have expired after its last part was stored, so the 404 has to come back as a
    // response here too.
    QCoro::Task<http::HttpResponse> sending = sendAnyStatus(std::move(request));
    const http::HttpResponse response = co_await std::move(sending);
    if (isNoSuchUpload(response)) throw S3UploadGone();
    if (response.statusCode < 200 || response.statusCode > 299)
        throw SyncHttpException(response.statusCode, std::nullopt, tr(QStringLiteral("file_explorer_sync_please_retry")));
}

// Sends the parts one after another, skipping those stored earlier. If all parts have their ETag
// because only the completion failed last time, nothing but the completion is sent.
QCoro::Task<> ApiClient::sendS3Upload(S3Upload& upload) {
    for (std::size_t i = 0; i < upload.record.parts->size(); ++i) {
        if ((*upload.record.parts)[i].partETag) continue;
        co_await handle(upload, i);
    }
    co_await completeMultipartUpload(upload);
}

// Goes on with the upload stored under resumeKey, or starts a new one, and returns the key the
// object really has. After a resume that can differ from the objectKey passed in.
QCoro::Task<QString> ApiClient::_s3SeparateUploadResume(QString file, QString objectKey, QString url, QString initiateUrl,
                                                        QString fileServer, QString resumeKey, http::ProgressCallback progress) {
    const std::function<S3PartInfo(const Json&)> build = readS3Record;
    QCoro::Task<std::optional<S3PartInfo>> reading = keyStoreRead<S3PartInfo>(resumeKey, build);
    std::optional<S3PartInfo> stored = co_await std::move(reading);
    // Only a record of this very copy may choose what is sent.
    if (stored && stored->filePath != file) {
        ALog(QStringLiteral("taskInfo: the stored record names another file, dropped: ") + *stored->filePath, ALogMode::warning);
        stored.reset();
    }

    S3Upload upload;
    upload.resumeKey = resumeKey;
    upload.fileServer = fileServer;
    upload.progress = std::move(progress);
    upload.objectKey = objectKey;
    upload.url = url;
    const bool resumed = stored.has_value();
    if (resumed) {
        upload.record = std::move(*stored);
        ALog(QStringLiteral("taskInfo: ") + recordText(upload.record));
        // The upload id is valid only for the stored key, so the first occurrence of the new key
        // in the address is replaced by it. Part and completion requests both build on this
        // address.
        const qsizetype at = upload.url.indexOf(objectKey);
        if (at >= 0) upload.url.replace(at, objectKey.size(), *upload.record.key);
        upload.objectKey = *upload.record.key;
    } else {
        QCoro::Task<S3PartInfo> starting = startS3Upload(file, objectKey, initiateUrl, fileServer, resumeKey);
        upload.record = co_await std::move(starting);
    }

    // co_await is not allowed inside a catch handler, so the handler only sets this flag and the
    // new start happens after it.
    bool gone = false;
    try {
        co_await sendS3Upload(upload);
    } catch (const S3UploadGone&) {
        // An upload opened in this very call gets no second try, which also rules out an endless
        // loop.
        if (!resumed) throw;
        gone = true;
    }
    if (gone) {
        // The stored upload expired or was aborted: one fresh upload in this call.
        ALog(QStringLiteral("taskInfo: the store no longer knows the upload, starting afresh"), ALogMode::warning);
        // The dead record goes first. If the new start fails, the next call does not run into the
        // same lost upload again.
        co_await keyStoreSave(resumeKey, std::nullopt);
        // The resume had pointed both to the stored key; the new upload goes to the key and
        // address of the current application.
        upload.objectKey = objectKey;
        upload.url = url;
        // What was sent to the lost upload no longer counts. nextSignature needs no reset: handle
        // takes it before sending and fills it only when a stored part has a successor.
        upload.done = 0;
        QCoro::Task<S3PartInfo> starting = startS3Upload(file, objectKey, initiateUrl, fileServer, resumeKey);
        upload.record = co_await std::move(starting);
        co_await sendS3Upload(upload);
    }
    // Cleared only after the completion has succeeded; any earlier exception leaves the record for
    // the next call.
    co_await keyStoreSave(resumeKey, std::nullopt);
    co_return upload.objectKey;
}

}  // namespace iw::file_sync
