#include "assistant/model/net/endpoints.h"

#include "assistant/generated/json/base_http_response.h"
#include "assistant/model/bean/account_beans.h"
#include "assistant/model/bean/drive_beans.h"
#include "assistant/model/bean/file_list_beans.h"

namespace iw::assistant {
namespace {

template <class T>
std::any envelope(const Json& answer) { return BaseHttpResponse<T>::fromJson(answer); }

template <class B>
std::any flat(const Json& answer) { return B::fromJson(answer); }

constexpr std::array<const char*, 2> none{nullptr, nullptr};
constexpr std::array<const char*, 2> token{"x-access-token", nullptr};

constexpr std::array<Endpoint, endpointCount> table{{
    {Api::loginNew, "POST", "official/user/account/login/new", Address::base, none, BodyKind::json, envelope<LoginResultEntity>},
    {Api::randomCode, "POST", "official/user/query/random/code", Address::base, none, BodyKind::json, flat<RandomCodeEntity>},
    {Api::smsLogin, "POST", "user/sms/login", Address::base, none, BodyKind::json, envelope<LoginResultEntity>},
    {Api::validCode, "POST", "user/sms/validcode", Address::base, none, BodyKind::json, envelope<ValidCodeResultEntity>},
    {Api::mailValidCode, "POST", "user/mail/validcode", Address::base, none, BodyKind::json, envelope<ValidCodeResultEntity>},
    {Api::checkExistsServer, "POST", "official/user/check/exists/server", Address::base, none, BodyKind::json, envelope<Json>},
    {Api::checkValidCode, "POST", "user/check/validcode", Address::base, none, BodyKind::json, envelope<Json>},
    {Api::retrievePassword, "POST", "official/user/retrieve/password", Address::base, none, BodyKind::json, envelope<Json>},
    {Api::password, "PUT", "user/password", Address::base, none, BodyKind::json, envelope<Json>},
    {Api::queryUser, "POST", "user/query", Address::base, none, BodyKind::none, envelope<UserInfoEntity>},
    {Api::queryUserByToken, "POST", "user/query", Address::base, token, BodyKind::none, envelope<UserInfoEntity>},
    {Api::bindStatus, "POST", "equipment/bind/status", Address::base, none, BodyKind::none, envelope<BindStatusResultEntity>},
    {Api::bindStatusByToken, "POST", "equipment/bind/status", Address::base, token, BodyKind::none, envelope<BindStatusResultEntity>},
    {Api::updateName, "POST", "user/update/name", Address::base, none, BodyKind::json, envelope<Json>},
    {Api::updateEmail, "PUT", "user/email", Address::base, none, BodyKind::json, envelope<Json>},
    {Api::updateTelephone, "PUT", "user/telephone", Address::base, none, BodyKind::json, envelope<Json>},
    {Api::avatarUpload, "POST", "user/avatar/upload", Address::base, none, BodyKind::form, flat<AvatarUploadResult>},
    {Api::accountClear, "POST", "user/account/clear", Address::base, none, BodyKind::json, envelope<Json>},
    {Api::serverList, "POST", "user/file/server/list", Address::base, token, BodyKind::json, flat<FileServerResultEntity>},
    {Api::updateServer, "POST", "user/update/server", Address::base, token, BodyKind::json, envelope<UpdateServerResponse>},
    {Api::capacityQuery, "POST", "file/capacity/query", Address::base, none, BodyKind::none, flat<CapacityResultEntity>},
    {Api::recycleList, "POST", "file/recycle/list/query", Address::base, none, BodyKind::json, flat<RecycleListResultEntity>},
    {Api::recycleRevert, "POST", "file/recycle/revert", Address::base, none, BodyKind::json, envelope<Json>},
    {Api::recycleDelete, "POST", "file/recycle/delete", Address::base, none, BodyKind::json, envelope<Json>},
    {Api::folderList, "POST", "file/folder/list/query", Address::base, none, BodyKind::json, flat<FoldListResultEntity>},
    {Api::fileSearch, "POST", "file/list/search", Address::base, none, BodyKind::json, flat<SearchResultEntity>},
    {Api::uploadApply, "POST", "file/upload/apply", Address::base, none, BodyKind::json, flat<UploadApplyResultEntity>},
    {Api::uploadFinish, "POST", "file/upload/finish", Address::base, none, BodyKind::json, envelope<Json>},
    {Api::downloadUrl, "POST", "file/download/url", Address::base, none, BodyKind::json, envelope<DownloadResultEntity>},
    {Api::contactEmail, "POST", "official/equipment/contact/email", Address::prefix, none, BodyKind::json, envelope<Json>},
    {Api::uploadLogApply, "POST", "official/equipment/log/upload/apply", Address::prefix, {"X-Signature", "X-Timestamp"},
     BodyKind::json, flat<UploadLogFileApplyResponse>},
    {Api::uploadLogFinish, "POST", "official/equipment/log/upload/finish", Address::prefix, none, BodyKind::json, envelope<Json>},
    {Api::languageURL, "POST", "official/equipment/language", Address::prefix, {"language_version", nullptr}, BodyKind::json,
     envelope<RecognitionFileEntity>},
}};

constexpr bool rowsInApiOrder() {
    for (std::size_t i = 0; i < table.size(); ++i)
        if (static_cast<std::size_t>(table[i].api) != i) return false;
    return true;
}
static_assert(rowsInApiOrder(), "each endpoint row sits at the index of its Api value");

}  // namespace

const std::array<Endpoint, endpointCount>& endpointTable() { return table; }

const Endpoint& endpointFor(Api api) { return table[static_cast<std::size_t>(api)]; }

}  // namespace iw::assistant
