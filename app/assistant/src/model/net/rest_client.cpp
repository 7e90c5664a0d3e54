#include "assistant/model/net/rest_client.h"

#include "lib_base/http_manager.h"

namespace iw::assistant {
namespace {

Json idArray(const QStringList& ids) {
    Json array = Json::array();
    for (const QString& id : ids) array.push_back(id.toStdString());
    return array;
}

Json text(const QString& value) { return value.toStdString(); }
Json text(const std::optional<QString>& value) { return value ? Json(value->toStdString()) : Json(); }

// The last path component at "/" or "\", so a Windows path and a local one both give the name.
QString partFileName(const QString& path) {
    const qsizetype separator = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(separator + 1);
}

const Json& answerObject(const http::HttpResponse& response) {
    const auto* json = std::get_if<Json>(&response.data);
    if (!json || !json->is_object())
        throw AnswerError(QStringLiteral("The answer of %1 holds no JSON object").arg(response.request.uri().path()));
    return *json;
}

}  // namespace

QCoro::Task<http::HttpResponse> RestClient::exchange(Api api, Call call) const {
    const Endpoint& endpoint = endpointFor(api);
    const QString path = QString::fromLatin1(endpoint.path);
    http::HttpRequest request = http_.prepare(QString::fromLatin1(endpoint.method), endpoint.address == Address::prefix ? call.prefix + path : path);
    for (std::size_t i = 0; i < endpoint.headers.size() && endpoint.headers[i]; ++i) {
        // A header without a value is dropped.
        if (i < call.headerValues.size() && call.headerValues[i]) request.setHeader(QString::fromLatin1(endpoint.headers[i]), *call.headerValues[i]);
    }
    if (endpoint.body == BodyKind::form) request.setHeader(QStringLiteral("Content-Type"), QStringLiteral("multipart/form-data"));
    if (endpoint.body != BodyKind::none) request.body = std::move(call.body);
    request.cancelToken = call.cancel;
    co_return co_await http_.send(std::move(request));
}

template <class R>
QCoro::Task<R> RestClient::send(Api api, Call call) const {
    const http::HttpResponse response = co_await exchange(api, std::move(call));
    co_return std::any_cast<R>(endpointFor(api).decode(answerObject(response)));
}

QCoro::Task<BaseHttpResponse<LoginResultEntity>> RestClient::loginNew(LoginParamsEntity params, CancelToken cancel) const {
    return send<BaseHttpResponse<LoginResultEntity>>(Api::loginNew, {.body = params.toJson(), .cancel = cancel});
}

QCoro::Task<RandomCodeEntity> RestClient::randomCode(QString account, std::optional<QString> countryCode, CancelToken cancel) const {
    return send<RandomCodeEntity>(Api::randomCode, {.body = Json{{"account", text(account)}, {"countryCode", text(countryCode)}}, .cancel = cancel});
}

QCoro::Task<BaseHttpResponse<LoginResultEntity>> RestClient::smsLogin(SmsLoginParamsEntity params, CancelToken cancel) const {
    return send<BaseHttpResponse<LoginResultEntity>>(Api::smsLogin, {.body = params.toJson(), .cancel = cancel});
}

QCoro::Task<BaseHttpResponse<ValidCodeResultEntity>> RestClient::validCode(SmsValidCodeParamsEntity params) const {
    return send<BaseHttpResponse<ValidCodeResultEntity>>(Api::validCode, {.body = params.toJson()});
}

QCoro::Task<BaseHttpResponse<ValidCodeResultEntity>> RestClient::mailValidCode(MailValidCodeParamsEntity params) const {
    return send<BaseHttpResponse<ValidCodeResultEntity>>(Api::mailValidCode, {.body = params.toJson()});
}

QCoro::Task<BaseHttpResponse<>> RestClient::checkExistsServer(Json body) const {
    return send<BaseHttpResponse<>>(Api::checkExistsServer, {.body = std::move(body)});
}

QCoro::Task<BaseHttpResponse<>> RestClient::checkValidCode(QString validCode, QString validCodeKey) const {
    return send<BaseHttpResponse<>>(Api::checkValidCode, {.body = Json{{"validCode", text(validCode)}, {"validCodeKey", text(validCodeKey)}}});
}

QCoro::Task<BaseHttpResponse<>> RestClient::retrievePassword(std::optional<QString> countryCode, std::optional<QString> email,
                                                             std::optional<QString> telephone, QString password) const {
    return send<BaseHttpResponse<>>(Api::retrievePassword, {.body = Json{{"countryCode", text(countryCode)},
                                                                        {"email", text(email)},
                                                                        {"telephone", text(telephone)},
                                                                        {"password", text(password)},
                                                                        {"version", "202305"}}});
}

QCoro::Task<BaseHttpResponse<>> RestClient::password(QString password) const {
    return send<BaseHttpResponse<>>(Api::password, {.body = Json{{"password", text(password)}, {"version", "202305"}}});
}

QCoro::Task<BaseHttpResponse<UserInfoEntity>> RestClient::queryUser() const {
    return send<BaseHttpResponse<UserInfoEntity>>(Api::queryUser, {});
}

QCoro::Task<BaseHttpResponse<UserInfoEntity>> RestClient::queryUserByToken(Token token, CancelToken cancel) const {
    return send<BaseHttpResponse<UserInfoEntity>>(Api::queryUserByToken, {.headerValues = {token}, .cancel = cancel});
}

QCoro::Task<BaseHttpResponse<BindStatusResultEntity>> RestClient::bindStatus() const {
    return send<BaseHttpResponse<BindStatusResultEntity>>(Api::bindStatus, {});
}

QCoro::Task<BaseHttpResponse<BindStatusResultEntity>> RestClient::bindStatusByToken(Token token, CancelToken cancel) const {
    return send<BaseHttpResponse<BindStatusResultEntity>>(Api::bindStatusByToken, {.headerValues = {token}, .cancel = cancel});
}

QCoro::Task<BaseHttpResponse<>> RestClient::updateName(QString userName) const {
    return send<BaseHttpResponse<>>(Api::updateName, {.body = Json{{"userName", text(userName)}}});
}

QCoro::Task<BaseHttpResponse<>> RestClient::updateEmail(QString email) const {
    return send<BaseHttpResponse<>>(Api::updateEmail, {.body = Json{{"email", text(email)}}});
}

QCoro::Task<BaseHttpResponse<>> RestClient::updateTelephone(QString telephone, QString countryCode) const {
    return send<BaseHttpResponse<>>(Api::updateTelephone, {.body = Json{{"telephone", text(telephone)}, {"countryCode", text(countryCode)}}});
}

QCoro::Task<AvatarUploadResult> RestClient::avatarUpload(QString filePath) const {
    return send<AvatarUploadResult>(Api::avatarUpload, {.body = http::MultipartFileBody{QStringLiteral("file"), partFileName(filePath), filePath}});
}

QCoro::Task<BaseHttpResponse<>> RestClient::accountClear() const {
    return send<BaseHttpResponse<>>(Api::accountClear, {.body = Json::object()});
}

QCoro::Task<FileServerResultEntity> RestClient::serverList(QString domain, QString language, Token token, CancelToken cancel) const {
    return send<FileServerResultEntity>(
        Api::serverList, {.headerValues = {token}, .body = Json{{"domain", text(domain)}, {"language", text(language)}}, .cancel = cancel});
}

QCoro::Task<BaseHttpResponse<UpdateServerResponse>> RestClient::updateServer(QString fileServer, Token token, CancelToken cancel) const {
    return send<BaseHttpResponse<UpdateServerResponse>>(
        Api::updateServer, {.headerValues = {token}, .body = Json{{"fileServer", text(fileServer)}}, .cancel = cancel});
}

QCoro::Task<CapacityResultEntity> RestClient::capacityQuery() const { return send<CapacityResultEntity>(Api::capacityQuery, {}); }

QCoro::Task<RecycleListResultEntity> RestClient::recycleList(FileQueryEntity query) const {
    return send<RecycleListResultEntity>(Api::recycleList, {.body = query.toJson()});
}

QCoro::Task<BaseHttpResponse<>> RestClient::recycleRevert(QStringList idList) const {
    return send<BaseHttpResponse<>>(Api::recycleRevert, {.body = Json{{"idList", idArray(idList)}}});
}

QCoro::Task<BaseHttpResponse<>> RestClient::recycleDelete(QStringList idList) const {
    return send<BaseHttpResponse<>>(Api::recycleDelete, {.body = Json{{"idList", idArray(idList)}}});
}

QCoro::Task<FoldListResultEntity> RestClient::folderList(QString directoryId, QStringList idList) const {
    return send<FoldListResultEntity>(Api::folderList, {.body = Json{{"directoryId", text(directoryId)}, {"idList", idArray(idList)}}});
}

QCoro::Task<SearchResultEntity> RestClient::fileSearch(QString fileName) const {
    return send<SearchResultEntity>(
        Api::fileSearch,
        {.body = Json{{"fileName", text(fileName)}, {"order", "time"}, {"pageNo", 1}, {"pageSize", 20}, {"sequence", "asc"}}});
}

QCoro::Task<UploadApplyResultEntity> RestClient::uploadApply(qint64 size, QString fileName, QString directoryId, QString md5) const {
    return send<UploadApplyResultEntity>(
        Api::uploadApply, {.body = Json{{"size", size}, {"fileName", text(fileName)}, {"directoryId", text(directoryId)}, {"md5", text(md5)}}});
}

QCoro::Task<BaseHttpResponse<>> RestClient::uploadFinish(QString directoryId, QString fileName, qint64 fileSize, std::optional<QString> innerName,
                                                         QString md5) const {
    return send<BaseHttpResponse<>>(Api::uploadFinish, {.body = Json{{"directoryId", text(directoryId)},
                                                                    {"fileName", text(fileName)},
                                                                    {"fileSize", fileSize},
                                                                    {"innerName", text(innerName)},
                                                                    {"md5", text(md5)},
                                                                    {"type", "1"}}});
}

QCoro::Task<BaseHttpResponse<DownloadResultEntity>> RestClient::downloadUrl(QString id, CancelToken cancel) const {
    return send<BaseHttpResponse<DownloadResultEntity>>(Api::downloadUrl, {.body = Json{{"id", text(id)}, {"type", "0"}}, .cancel = cancel});
}

QCoro::Task<BaseHttpResponse<>> RestClient::contactEmail(QString prefix, SendFeedbackInfoRequest request, CancelToken cancel) const {
    return send<BaseHttpResponse<>>(Api::contactEmail, {.body = request.toJson(), .prefix = prefix, .cancel = cancel});
}

QCoro::Task<std::pair<UploadLogFileApplyResponse, http::HttpResponse>> RestClient::uploadLogApply(
    QString prefix, QString equipmentNo, QString logName, QString signature, QString timestamp, CancelToken cancel) const {
    // Built before the suspension: GCC 12 cannot keep brace-initialised temporaries across co_await.
    Call call;
    call.headerValues = {signature, timestamp};
    call.body = Json{{"equipmentNo", text(equipmentNo)}, {"logName", text(logName)}};
    call.prefix = prefix;
    call.cancel = cancel;
    const http::HttpResponse response = co_await exchange(Api::uploadLogApply, std::move(call));
    co_return std::pair{UploadLogFileApplyResponse::fromJson(answerObject(response)), response};
}

QCoro::Task<BaseHttpResponse<>> RestClient::uploadLogFinish(QString prefix, QString logName, QString firmwareVersion,
                                                            QString equipmentNo, CancelToken cancel) const {
    return send<BaseHttpResponse<>>(Api::uploadLogFinish, {.body = Json{{"logName", text(logName)},
                                                                       {"firmwareVersion", text(firmwareVersion)},
                                                                       {"equipmentNo", text(equipmentNo)},
                                                                       {"type", "1"}},
                                                          .prefix = prefix,
                                                          .cancel = cancel});
}

QCoro::Task<BaseHttpResponse<RecognitionFileEntity>> RestClient::languageURL(QString prefix, QString countryCode, QString version) const {
    return send<BaseHttpResponse<RecognitionFileEntity>>(
        Api::languageURL, {.headerValues = {version}, .body = Json{{"countryCode", text(countryCode)}}, .prefix = prefix});
}

NetClient::NetClient() : client(HttpManager::_getInstance().client()) {}

NetClient& NetClient::_getInstance() {
    static NetClient instance;
    return instance;
}

}  // namespace iw::assistant
