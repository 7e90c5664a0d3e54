/*
 * Sends the summary requests to the cloud service and moves handwriting files to and from it. The
 * plain request methods build a JSON body and pass it to checked, which adds the channel and a
 * cancel token and turns an answer without success into an exception. Transfers take two steps:
 * the service is first asked for a url or for upload parameters, then file_util or PrivateCloud
 * moves the bytes. The channel and the list of cancel tokens are the state these calls share.
 */
#include "knowledge_base/sync/core/net_repository.h"

#include "knowledge_base/core/utils/log.h"
#include "knowledge_base/sync/core/file_util.h"

#include "lib_base/cloud_channel.h"
#include "lib_base/console.h"
#include "lib_base/log_extension.h"
#include "lib_base/server_addresses.h"
#include "lib_base/socket_manager_client.h"
#include "lib_base/translation.h"
#include "sync_base/utils/sync_errors.h"

#include <QFile>
#include <QFileInfo>

namespace iw::knowledge_base {
namespace {

using sync_base::SyncHttpException;

// A key that is absent, null or of another type gives nothing, so an oddly shaped error answer
// raises no JSON type error here.
std::optional<QString> textOf(const Json& answer, const char* key) {
    const auto found = answer.find(key);
    if (found == answer.end() || !found->is_string()) return std::nullopt;
    return QString::fromStdString(found->get<std::string>());
}

QString typeName(const Json& value) {
    if (value.is_boolean()) return QStringLiteral("bool");
    if (value.is_null()) return QStringLiteral("Null");
    return QString::fromLatin1(value.type_name());
}

Json optionalJson(const std::optional<qint64>& value) { return value ? Json(*value) : Json(); }
Json optionalJson(const std::optional<QString>& value) { return value ? Json(value->toStdString()) : Json(); }

// Outside the coroutines: GCC 12 cannot keep braced temporaries in a coroutine frame.
Json idsBody(const std::vector<qint64>& ids) { return Json{{"ids", Json(ids)}}; }
Json idBody(qint64 id) { return Json{{"id", id}}; }
// The four keys are sent whatever is set: page 2 and size 50 without a parent give ids null, page
// 2, parentUniqueIdentifier null and size 50.
Json pagedBody(const std::optional<qint64>& page, const std::optional<QString>& parent, const std::optional<qint64>& size) {
    return Json{{"ids", nullptr}, {"page", optionalJson(page)}, {"parentUniqueIdentifier", optionalJson(parent)}, {"size", optionalJson(size)}};
}

using sync_base::ErrorCode;
using sync_base::SyncException;

void logNet(const QString& text) { logd(QStringLiteral("NetRepository: ") + text); }

template <class T>
const T& requiredField(const std::optional<T>& value, const char* key) {
    if (!value) throw SyncException(ErrorCode::DATA_FORMAT_ERROR, QStringLiteral("the upload answer holds no ") + QLatin1String(key));
    return *value;
}

const QString privateCloudKind = QStringLiteral("private_cloud");

}  // namespace

// Success needs the boolean true: a missing flag, null, 1 or the text "true" count as failure. The
// printed line ends with the type that was found. The exception carries errorCode and errorMsg
// where they are texts, a translated retry message when errorMsg is missing, and -1 in place of an
// HTTP status.
void Utils::parseHttpResult(const Json& answer) {
    const auto success = answer.find("success");
    if (success != answer.end() && success->is_boolean() && success->get<bool>()) return;
    printToStdout(LogExtension::obfuscateSignature(QString::fromStdString(answer.dump()) + QStringLiteral("data[success]") +
                                                   (success == answer.end() ? QStringLiteral("Null") : typeName(*success)) + u' '));
    const std::optional<QString> message = textOf(answer, "errorMsg");
    throw SyncHttpException(-1, textOf(answer, "errorCode"),
                            message ? message : std::optional<QString>(iw::tr(QStringLiteral("file_explorer_sync_please_retry"))));
}

NetRepository::NetRepository(RandomCodeSource randomCode) : randomCode_(std::move(randomCode)) {}

QString NetRepository::channel() {
    // Worked out at the first request and kept, so later requests reuse the same channel text. An
    // injected random code source takes precedence over the socket manager.
    if (!channel_) channel_ = cloudChannel(randomCode_ ? randomCode_() : SocketManagerClient::_getInstance().getRandomCode());
    return *channel_;
}

// The token is kept in the list as well as returned, because cancel() reaches requests through
// that list.
http::CancelToken NetRepository::cancelToken() {
    cancelTokens_.push_back(http::CancelToken());
    return cancelTokens_.back();
}

// Reaches the tokens handed out up to now; a request made afterwards gets a new token and is not
// affected.
void NetRepository::cancel() {
    for (http::CancelToken& token : cancelTokens_) token.cancel();
    cancelTokens_.clear();
}

// M must be a record whose toJson gives back the success flag and the error texts, since the check
// runs on the record and not on the raw answer. A refused request leaves by exception from
// parseHttpResult, so a returned record has passed the check.
template <class M>
QCoro::Task<M> NetRepository::checked(SummaryApi api, std::optional<Json> body) {
    const QString channelText = channel();
    QCoro::Task<M> calling = apiService().call<M>(api, channelText, std::move(body), cancelToken());
    M record = co_await std::move(calling);
    Utils::parseHttpResult(record.toJson());
    co_return record;
}

QCoro::Task<QuerySummaryResponse> NetRepository::querySummaryById(qint64 id) { return querySummaryByIds({id}); }

QCoro::Task<QuerySummaryResponse> NetRepository::querySummaryByIds(std::vector<qint64> ids) {
    return checked<QuerySummaryResponse>(SummaryApi::querySummaryById, idsBody(ids));
}

QCoro::Task<QueryAllSummariesResponse> NetRepository::queryAllSummaries(std::optional<qint64> page, std::optional<QString> parentUniqueIdentifier,
                                                                        std::optional<qint64> size) {
    return checked<QueryAllSummariesResponse>(SummaryApi::queryAllSummaries, pagedBody(page, parentUniqueIdentifier, size));
}

QCoro::Task<QuerySummaryHashResponse> NetRepository::querySummaryHash(std::optional<qint64> page, std::optional<qint64> size) {
    return checked<QuerySummaryHashResponse>(SummaryApi::querySummaryHash, pagedBody(page, std::nullopt, size));
}

QCoro::Task<QueryAllSummaryGroupsResponse> NetRepository::queryAllSummaryGroups(std::optional<qint64> page, std::optional<qint64> size) {
    return checked<QueryAllSummaryGroupsResponse>(SummaryApi::queryAllSummaryGroups,
                                                  Json{{"page", optionalJson(page)}, {"size", optionalJson(size)}});
}

QCoro::Task<QueryAllSummaryTagsResponse> NetRepository::queryAllSummaryTags() {
    return checked<QueryAllSummaryTagsResponse>(SummaryApi::queryAllSummaryTags, std::nullopt);
}

QCoro::Task<AddResponse> NetRepository::addSummary(AddSummaryRequestBody body) {
    return checked<AddResponse>(SummaryApi::addSummary, body.toJson());
}

QCoro::Task<AddResponse> NetRepository::addSummaryGroup(QString md5Hash, QString name, QString uniqueIdentifier,
                                                        std::optional<qint64> creationTime, std::optional<QString> description,
                                                        std::optional<qint64> lastModifiedTime) {
    return checked<AddResponse>(SummaryApi::addSummaryGroup,
                                Json{{"creationTime", optionalJson(creationTime)}, {"description", optionalJson(description)},
                                     {"lastModifiedTime", optionalJson(lastModifiedTime)}, {"md5Hash", md5Hash.toStdString()},
                                     {"name", name.toStdString()}, {"uniqueIdentifier", uniqueIdentifier.toStdString()}});
}

QCoro::Task<AddResponse> NetRepository::addSummaryTag() {
    return checked<AddResponse>(SummaryApi::addSummaryTag, Json{{"name", "测试标签"}});
}

QCoro::Task<ModifyResponse> NetRepository::updateSummary(UpdateSummaryRequestBody body) {
    return checked<ModifyResponse>(SummaryApi::updateSummary, body.toJson());
}

QCoro::Task<UpdateSummaryGroupResponse> NetRepository::updateSummaryGroup(UpdateSummaryGroupRequestBody body) {
    return checked<UpdateSummaryGroupResponse>(SummaryApi::updateSummaryGroup, body.toJson());
}

QCoro::Task<ModifyResponse> NetRepository::updateSummaryTag() {
    return checked<ModifyResponse>(SummaryApi::updateSummaryTag, Json{{"id", 1}, {"name", "更新后的标签名"}});
}

QCoro::Task<ModifyResponse> NetRepository::deleteSummary(qint64 id) { return checked<ModifyResponse>(SummaryApi::deleteSummary, idBody(id)); }

QCoro::Task<ModifyResponse> NetRepository::deleteSummaryGroup(qint64 id) {
    return checked<ModifyResponse>(SummaryApi::deleteSummaryGroup, idBody(id));
}

QCoro::Task<ModifyResponse> NetRepository::deleteSummaryTag() { return checked<ModifyResponse>(SummaryApi::deleteSummaryTag, idBody(1)); }

QCoro::Task<DownloadSummaryResponse> NetRepository::downloadSummary(qint64 id) {
    return checked<DownloadSummaryResponse>(SummaryApi::downloadSummary, idBody(id));
}

QCoro::Task<bool> NetRepository::downLoadById(qint64 id, std::optional<QString> md5, QString name) {
    if (name.isEmpty()) throw file_util::FileSystemException(QStringLiteral("empty name"), QString());
    QCoro::Task<DownloadSummaryResponse> asking = downloadSummary(id);
    const DownloadSummaryResponse answer = co_await std::move(asking);
    if (!answer.url) throw SyncHttpException(-1, std::nullopt, QStringLiteral("the download answer holds no url"));
    const std::optional<QString> target = file_util::createKnowledgeMarkTempFile(name);
    // False means that no target file could be had; a missing url leaves by exception instead.
    // True says that the transfer task ended without throwing.
    if (!target) co_return false;
    QCoro::Task<http::HttpResponse> downloading = file_util::downFile(*target, *answer.url, std::move(md5));
    co_await std::move(downloading);
    co_return true;
}

// Repeats the steps of checked, because the answer here pairs the record with the HTTP response,
// whose Date header uploadCopy needs later.
QCoro::Task<ApplyUploadAnswer> NetRepository::applySummaryUpload(QString fileName) {
    const QString channelText = channel();
    QCoro::Task<ApplyUploadAnswer> calling = apiService().applySummaryUpload(channelText, Json{{"fileName", fileName.toStdString()}}, cancelToken());
    ApplyUploadAnswer answer = co_await std::move(calling);
    Utils::parseHttpResult(answer.record.toJson());
    co_return answer;
}

}  // namespace iw::knowledge_base

namespace iw::knowledge_base {

// An ordinary function that returns a task: the required-field checks and the unknown kind throw
// at the call, before there is a task to await. uploadMarkFile makes the call inside its try
// block, so these throws reach its removal of the copy too.
QCoro::Task<http::HttpResponse> NetRepository::uploadCopy(QString kind, ApplyUploadAnswer answer, QString copy, QString fileName) {
    const ApplySummaryUploadResponse& record = answer.record;
    if (kind == QStringLiteral("1"))
        return file_util::uploadAmazon(requiredField(record.s3Url, "s3Url"), record.s3Authorization, record.xamzDate, copy, cancelToken());
    if (kind == QStringLiteral("0")) {
        // The Date from the apply answer is handed on; an absent or empty header becomes nullopt,
        // not an empty date.
        const QString date = answer.response.header("Date");
        return file_util::uploadToAli(requiredField(record.bucketName, "bucketName"), requiredField(record.endpoint, "endpoint"),
                                      requiredField(record.accessKeyId, "accessKeyId"), requiredField(record.accessKeySecret, "accessKeySecret"),
                                      requiredField(record.innerName, "innerName"), copy, cancelToken(),
                                      date.isEmpty() ? std::nullopt : std::optional<QString>(date));
    }
    if (kind == privateCloudKind) return PrivateCloud::uploadFile(requiredField(record.fullUploadUrl, "fullUploadUrl"), copy, fileName);
    throw SyncException(ErrorCode::UPDATE_SYSTEM);
}

// Checks the file, copies it, asks for upload parameters, uploads the copy and answers the
// innerName from those parameters. Members are used after the first await, so the repository has
// to live until the task ends.
QCoro::Task<QString> NetRepository::uploadMarkFile(QString path, QString fileName, QString md5) {
    logNet(QStringLiteral("开始上传手写文件: path=") + path + QStringLiteral(", fileName=") + fileName + QStringLiteral(", md5=") + md5);
    if (!QFileInfo(path).isFile()) throw SyncException(ErrorCode::FILE_NOT_EXIST, path);
    QCoro::Task<QString> hashing = file_util::getMd5(path);
    const QString actual = co_await std::move(hashing);
    // The comparison is exact text, so md5 must use the same letter case as getMd5. A file that no
    // longer has the caller's hash is refused before the service is asked.
    if (actual != md5) {
        logNet(QStringLiteral("文件MD5不匹配: 期望=") + md5 + QStringLiteral(", 实际=") + actual);
        throw SyncException(ErrorCode::MD5_ERROR);
    }
    QCoro::Task<QString> copying = file_util::copyToTemp(path, md5);
    const QString copy = co_await std::move(copying);
    QCoro::Task<ApplyUploadAnswer> applying = applySummaryUpload(fileName);
    ApplyUploadAnswer answer = co_await std::move(applying);
    const bool isPrivate = F::isPrivate();
    // In the private case both values are the constant and the answer's server fields go unread.
    // Otherwise fileServer merely has to be non-empty and apiServer picks the route: fileServer
    // "x" with apiServer "1" takes the first branch of uploadCopy, while a missing apiServer ends
    // there in UPDATE_SYSTEM.
    const QString fileServer = isPrivate ? privateCloudKind : answer.record.fileServer.value_or(QString());
    if (fileServer.isEmpty()) throw SyncException(ErrorCode::SERVER_EMPTY);
    const QString kind = isPrivate ? privateCloudKind : answer.record.apiServer.value_or(QString());
    // Saved first, because answer is moved into uploadCopy below.
    const std::optional<QString> innerName = answer.record.innerName;
    std::exception_ptr failure;
    http::HttpResponse response;
    try {
        QCoro::Task<http::HttpResponse> uploading = uploadCopy(kind, std::move(answer), copy, fileName);
        response = co_await std::move(uploading);
    } catch (...) {
        // The exception is held back so that the copy is deleted after a failed upload as well as
        // after a finished one, and is then thrown on.
        failure = std::current_exception();
    }
    QFile::remove(copy);
    if (failure) std::rethrow_exception(failure);
    // An upload that ran to its end but was refused, say with 403, is an error too and carries the
    // real status.
    if (response.statusCode < 200 || response.statusCode > 299) throw SyncHttpException(response.statusCode);
    co_return requiredField(innerName, "innerName");
}

}  // namespace iw::knowledge_base
