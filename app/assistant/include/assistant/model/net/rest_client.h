#pragma once
// The typed client of the cloud account and file API over the shared HTTP client: one method
// per endpoint of the endpoint table, each one request decoded into its bean. Paths resolve
// against the client's base address when the request starts; the four device-level calls go
// to the prefix the caller passes (the public cloud). Common headers, token and sign-out come
// from the interceptor (getInterceptor). A token passed here is sent only while none is stored.
//
// Failures: the client's HttpError unchanged (time-outs, connection errors, non-2xx, cancel,
// an interceptor's refusal); JsonTypeError when an answer cannot be decoded; AnswerError when
// it holds no JSON object. A refusal by the server (success false) is an ordinary answer.
// UI thread; holds no mutable state, so any number of calls may run at once.

#include "assistant/generated/json/base_http_response.h"
#include "assistant/model/bean/account_beans.h"
#include "assistant/model/bean/drive_beans.h"
#include "assistant/model/bean/file_list_beans.h"
#include "assistant/model/net/endpoints.h"
#include "http_client/http_client.h"

#include <QStringList>

#include <optional>
#include <utility>

namespace iw::assistant {

// An answer without a JSON object where a bean was expected.
class AnswerError : public IwError {
public:
    using IwError::IwError;
};

using Token = std::optional<QString>;
using http::CancelToken;

class RestClient {
public:
    explicit RestClient(http::HttpClient& http) : http_(http) {}

    QCoro::Task<BaseHttpResponse<LoginResultEntity>> loginNew(LoginParamsEntity params, CancelToken cancel = {}) const;
    // countryCode only for a telephone number; an e-mail address sends it as null.
    QCoro::Task<RandomCodeEntity> randomCode(QString account, std::optional<QString> countryCode, CancelToken cancel = {}) const;
    QCoro::Task<BaseHttpResponse<LoginResultEntity>> smsLogin(SmsLoginParamsEntity params, CancelToken cancel = {}) const;
    QCoro::Task<BaseHttpResponse<ValidCodeResultEntity>> validCode(SmsValidCodeParamsEntity params) const;
    QCoro::Task<BaseHttpResponse<ValidCodeResultEntity>> mailValidCode(MailValidCodeParamsEntity params) const;
    // {countryCode, telephone} or {email}, as the caller fills it.
    QCoro::Task<BaseHttpResponse<>> checkExistsServer(Json body) const;
    QCoro::Task<BaseHttpResponse<>> checkValidCode(QString validCode, QString validCodeKey) const;
    QCoro::Task<BaseHttpResponse<>> retrievePassword(std::optional<QString> countryCode, std::optional<QString> email,
                                                     std::optional<QString> telephone, QString password) const;
    QCoro::Task<BaseHttpResponse<>> password(QString password) const;
    QCoro::Task<BaseHttpResponse<UserInfoEntity>> queryUser() const;
    QCoro::Task<BaseHttpResponse<UserInfoEntity>> queryUserByToken(Token token, CancelToken cancel = {}) const;
    QCoro::Task<BaseHttpResponse<BindStatusResultEntity>> bindStatus() const;
    QCoro::Task<BaseHttpResponse<BindStatusResultEntity>> bindStatusByToken(Token token, CancelToken cancel = {}) const;
    QCoro::Task<BaseHttpResponse<>> updateName(QString userName) const;
    QCoro::Task<BaseHttpResponse<>> updateEmail(QString email) const;
    QCoro::Task<BaseHttpResponse<>> updateTelephone(QString telephone, QString countryCode) const;
    // One part "file" named after the path's last component (at "/" or "\").
    QCoro::Task<AvatarUploadResult> avatarUpload(QString filePath) const;
    QCoro::Task<BaseHttpResponse<>> accountClear() const;
    QCoro::Task<FileServerResultEntity> serverList(QString domain, QString language, Token token, CancelToken cancel = {}) const;
    QCoro::Task<BaseHttpResponse<UpdateServerResponse>> updateServer(QString fileServer, Token token, CancelToken cancel = {}) const;
    QCoro::Task<CapacityResultEntity> capacityQuery() const;
    QCoro::Task<RecycleListResultEntity> recycleList(FileQueryEntity query) const;
    QCoro::Task<BaseHttpResponse<>> recycleRevert(QStringList idList) const;
    QCoro::Task<BaseHttpResponse<>> recycleDelete(QStringList idList) const;
    QCoro::Task<FoldListResultEntity> folderList(QString directoryId, QStringList idList) const;
    // The first page of 20, by time, ascending.
    QCoro::Task<SearchResultEntity> fileSearch(QString fileName) const;
    QCoro::Task<UploadApplyResultEntity> uploadApply(qint64 size, QString fileName, QString directoryId, QString md5) const;
    QCoro::Task<BaseHttpResponse<>> uploadFinish(QString directoryId, QString fileName, qint64 fileSize, std::optional<QString> innerName,
                                                 QString md5) const;
    QCoro::Task<BaseHttpResponse<DownloadResultEntity>> downloadUrl(QString id, CancelToken cancel = {}) const;
    QCoro::Task<BaseHttpResponse<>> contactEmail(QString prefix, SendFeedbackInfoRequest request, CancelToken cancel = {}) const;
    // The signature and timestamp of LogUploadAuth::buildHeaders over the same equipmentNo.
    QCoro::Task<std::pair<UploadLogFileApplyResponse, http::HttpResponse>> uploadLogApply(
        QString prefix, QString equipmentNo, QString logName, QString signature, QString timestamp, CancelToken cancel = {}) const;
    QCoro::Task<BaseHttpResponse<>> uploadLogFinish(QString prefix, QString logName, QString firmwareVersion, QString equipmentNo,
                                                    CancelToken cancel = {}) const;
    // Callers pass the version "v4".
    QCoro::Task<BaseHttpResponse<RecognitionFileEntity>> languageURL(QString prefix, QString countryCode, QString version) const;

    // What a call carries besides the endpoint's fixed parts.
    struct Call {
        std::vector<std::optional<QString>> headerValues{};  // in the order of the endpoint's header names
        http::RequestBody body{};
        QString prefix{};
        CancelToken cancel{};
    };
    // Sends one call of the table and returns the raw answer.
    QCoro::Task<http::HttpResponse> exchange(Api api, Call call) const;

private:
    template <class R>
    QCoro::Task<R> send(Api api, Call call) const;

    http::HttpClient& http_;
};

// The process-wide access point: one RestClient over HttpManager's client, made at first use.
class NetClient {
public:
    static NetClient& _getInstance();

    const RestClient client;

private:
    NetClient();
};

}  // namespace iw::assistant
