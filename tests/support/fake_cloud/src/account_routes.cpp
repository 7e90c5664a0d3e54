// The account side of the API: random codes, sign-in, verification codes, profile, binding,
// file servers, feedback, log upload and handwriting-language packs.

#include "fake_cloud/legacy_des.h"
#include "upload_fields.h"
#include "wire.h"

#include <QByteArray>

#include <algorithm>
#include <iterator>
#include <optional>

namespace iw::test::fake_cloud {
namespace {

using wire::text;

// The profile as the client reads it. An account without an avatar answers null, not an empty
// string. totalCapacity is the user's own text, separate from the drive's number in the model.
Json userInfo(const CloudUser& user) {
    return Json{{"avatarsUrl", user.avatarsUrl.empty() ? Json() : Json(user.avatarsUrl)},
                {"countryCode", user.countryCode},
                {"email", user.email},
                {"fileServer", user.fileServer},
                {"telephone", user.telephone},
                {"totalCapacity", user.totalCapacity},
                {"userId", user.userId},
                {"userName", user.userName}};
}

// Shared end of the password and the code sign-in, called once their checks have passed, because
// it issues a token. isBind is fixed at "Y" and does not follow bindValue, which bindStatus
// reports.
ScriptedResponse signedIn(CloudModel& model, CloudUser& user) {
    return wire::envelope(Json{{"avatarsUrl", user.avatarsUrl.empty() ? Json() : Json(user.avatarsUrl)},
                               {"isBind", "Y"},
                               {"token", model.issueToken(user.userId)},
                               {"userName", user.userName}});
}

ScriptedResponse noAccount() { return wire::refused("E0109", "This account does not exist."); }

// The transport form of an avatar address: Base64 with eight characters after the tenth.
std::string disguisedAddress(const std::string& address) {
    const std::string base64 = QByteArray::fromStdString(address).toBase64().toStdString();
    return base64.substr(0, 10) + "Av4t4rXX" + base64.substr(10);
}

// The e-mail wins when both are sent. Sending a code and looking up its account both go through
// here, so they agree on the name.
std::string accountOf(const Json& body) {
    const std::string email = text(body, "email");
    return email.empty() ? text(body, "telephone") : email;
}

// First step of the password sign-in. Each call appends a code, "rc-1001" for id 1001, and
// loginNew consumes the newest one of the account.
ScriptedResponse randomCode(const RouteRequest& request, CloudModel& model) {
    const std::string account = text(request.body, "account");
    if (!model.userByAccount(account)) return noAccount();
    RandomCode code{account, "rc-" + model.newId(), model.baseTime};
    model.randomCodes.push_back(code);
    return wire::flat(Json{{"randomCode", code.code}, {"timestamp", code.timestamp}});
}

// Takes the account's last random code out of the model (each is good for one sign-in).
std::optional<std::string> takeRandomCode(CloudModel& model, const std::string& account) {
    // Searching from the back finds the newest code; older ones of the same account stay in the
    // list.
    const auto last = std::find_if(model.randomCodes.rbegin(), model.randomCodes.rend(),
                                   [&](const RandomCode& code) { return code.account == account; });
    if (last == model.randomCodes.rend()) return std::nullopt;
    std::string code = last->code;
    // A reverse iterator's base() lies one element further on, so it is advanced first: for the
    // code at index 1, last.base() is index 2 and next(last).base() is index 1. The text was
    // copied above because erase destroys the element.
    model.randomCodes.erase(std::next(last).base());
    return code;
}

ScriptedResponse loginNew(const RouteRequest& request, CloudModel& model) {
    const std::string account = text(request.body, "account");
    CloudUser* user = model.userByAccount(account);
    if (!user) return noAccount();
    const std::string digest = text(request.body, "password");
    // Recorded before any check, so tests see the digests of refused attempts too.
    user->passwordHashes.push_back(digest);
    // The code is used up even when the digest turns out wrong, so a client should ask for a new
    // one before each try. Without a code the answer is the same as for a wrong password. The
    // comparison is exact, and sha256Hex gives lower case.
    const std::optional<std::string> code = takeRandomCode(model, account);
    if (!code || digest != sha256Hex(user->passwordMd5 + *code)) return wire::refused("E0019", "Wrong password");
    return signedIn(model, *user);
}

// Code and key must come from the same sent entry, and an empty code never matches. The entry
// stays in the outbox, so one code can pass checkValidCode and then smsLogin.
bool codeMatches(const CloudModel& model, const Json& body) {
    const std::string code = text(body, "validCode");
    const std::string key = text(body, "validCodeKey");
    return std::any_of(model.sentCodes.begin(), model.sentCodes.end(),
                       [&](const SentCode& sent) { return !code.empty() && sent.code == code && sent.key == key; });
}

ScriptedResponse wrongCode() { return wire::refused("E0102", "Invalid verification code"); }

ScriptedResponse smsLogin(const RouteRequest& request, CloudModel& model) {
    CloudUser* user = model.userByAccount(accountOf(request.body));
    if (!user) return noAccount();
    if (!codeMatches(model, request.body)) return wrongCode();
    return signedIn(model, *user);
}

ScriptedResponse checkValidCode(const RouteRequest& request, CloudModel& model) {
    return codeMatches(model, request.body) ? wire::envelope() : wrongCode();
}

// An SMS ("telephone") or e-mail ("email") code: six digits into the outbox, its key answered.
ScriptedResponse validCodeKey(const RouteRequest& request, CloudModel& model) {
    const std::string id = model.newId();
    // The remainder keeps the code within 100000 to 999999, always six digits: id 1001 gives code
    // "101001" and key "vk-1001". Counter ids make both predictable for tests.
    SentCode sent{accountOf(request.body), std::to_string(100000 + std::stoll(id) % 900000), "vk-" + id};
    model.sentCodes.push_back(sent);
    return wire::envelope(Json{{"validCodeKey", sent.key}});
}

ScriptedResponse checkExists(const RouteRequest& request, CloudModel& model) {
    return model.userByAccount(accountOf(request.body)) ? wire::envelope() : noAccount();
}

// The new password's MD5 hex out of its transport form: Base64 of DES-ECB under the server's key.
std::optional<std::string> transportedMd5(const Json& body) {
    const QByteArray cipher = QByteArray::fromBase64(QByteArray::fromStdString(text(body, "password")));
    std::optional<std::string> digest = legacyDesEcb(kPasswordTransportKey, cipher.toStdString(), false);
    // An MD5 in hex has 32 characters; any other length means the text was not a password digest.
    if (!digest || digest->size() != 32) return std::nullopt;
    return digest;
}

// Records the sent form and keeps the password the next sign-in checks.
ScriptedResponse setPassword(CloudUser& user, const Json& body) {
    // The form is recorded even if it cannot be decoded. In that case passwordMd5 is left alone
    // and the old password keeps working.
    user.passwordHashes.push_back(text(body, "password"));
    const std::optional<std::string> digest = transportedMd5(body);
    if (!digest) return wire::refused("E0020", "Password not readable");
    user.passwordMd5 = *digest;
    return wire::envelope();
}

// The signed-out way to a new password: the account comes from the body, while the password route
// takes the token's user.
ScriptedResponse retrievePassword(const RouteRequest& request, CloudModel& model) {
    CloudUser* user = model.userByAccount(accountOf(request.body));
    if (!user) return noAccount();
    return setPassword(*user, request.body);
}

ScriptedResponse password(const RouteRequest& request, CloudModel&) { return setPassword(*request.user, request.body); }

ScriptedResponse queryUser(const RouteRequest& request, CloudModel&) { return wire::envelope(userInfo(*request.user)); }

ScriptedResponse bindStatus(const RouteRequest& request, CloudModel&) {
    // "B" answers true, "U" and "N" false.
    const std::string& value = request.user->bindValue;
    // The account client reads the envelope, the file sync the same fields beside it.
    const Json fields{{"bindStatus", value != "U" && value != "N"}, {"bindValue", value}};
    // The envelope comes back as finished text, so it is parsed again to set the same fields at
    // its top level.
    Json answer = Json::parse(wire::envelope(fields).body);
    answer.update(fields);
    return ScriptedResponse(200, answer.dump());
}

// Makes a token route that copies one body key into one member of the user. The lambda outlives
// this call, so it captures the member pointer and key by value; the key must be a string that
// lives on, such as a literal.
Route profileUpdate(const char* method, const char* path, std::string CloudUser::*field, const char* key) {
    return {method, path, Access::token, [field, key](const RouteRequest& request, CloudModel&) {
                request.user->*field = text(request.body, key);
                return wire::envelope();
            }};
}

ScriptedResponse avatarUpload(const RouteRequest& request, CloudModel& model) {
    const auto part = std::find_if(request.http.parts.begin(), request.http.parts.end(),
                                   [](const RecordedPart& p) { return p.name == "file"; });
    if (part == request.http.parts.end()) return wire::refused("E0601", "no file part");
    // User 7 uploading a.png gets "avatar-7-a.png"; the same file name again replaces the stored
    // bytes.
    const std::string key = "avatar-" + std::to_string(request.user->userId) + "-" + part->fileName;
    model.objects[key] = part->content;
    request.user->avatarsUrl = disguisedAddress(model.origin + "/store/" + key);
    return wire::flat(Json{{"avatarsUrl", request.user->avatarsUrl}});
}

ScriptedResponse accountClear(const RouteRequest& request, CloudModel& model) {
    // Copied first, because erasing the user invalidates request.user; nothing after that may use
    // it. Tokens go as well, so none is left naming a missing user. Drive entries and objects
    // stay.
    const std::int64_t id = request.user->userId;
    std::erase_if(model.tokens, [&](const auto& token) { return token.second == id; });
    std::erase_if(model.users, [&](const CloudUser& user) { return user.userId == id; });
    return wire::envelope();
}

ScriptedResponse serverList(const RouteRequest&, CloudModel& model) {
    // Starts as an array so that an empty list answers [] and not null.
    Json list = Json::array();
    for (const FileServerChoice& server : model.fileServers)
        list.push_back(Json{{"id", server.id}, {"description", server.description}, {"fileServer", server.fileServer},
                            {"language", server.language}, {"sequence", server.sequence}});
    return wire::flat(Json{{"fileServerList", list}});
}

ScriptedResponse updateServer(const RouteRequest& request, CloudModel&) {
    request.user->fileServer = text(request.body, "fileServer");
    return wire::flat(Json{{"fileServer", request.user->fileServer}});
}

ScriptedResponse contactEmail(const RouteRequest& request, CloudModel& model) {
    // Stores the parsed body written out again: key order is kept, the client's spacing is not.
    model.feedback.push_back(request.body.dump());
    return wire::envelope();
}

// Tells the client where to put a log, in one of two forms chosen by logUploadToOss. Log name
// "a.zip" gives innerName "log/a.zip" in both. The OSS form hands out the store's credentials; the
// other gives a ready authorization and an address under this server's own /store/.
ScriptedResponse uploadLogApply(const RouteRequest& request, CloudModel& model) {
    const std::string innerName = "log/" + text(request.body, "logName");
    if (model.logUploadToOss) {
        const OssStoreSettings& oss = model.upload.oss;
        ScriptedResponse answer = wire::flat(Json{{"url", "http://" + oss.endpoint + "/" + innerName}, {"innerName", innerName},
                                                  {"bucketName", oss.bucket}, {"endpoint", oss.endpoint},
                                                  {"accessKeyId", oss.accessKeyId}, {"accessKeySecret", oss.accessKeySecret}});
        answer.headers.emplace("Date", httpDateNow());
        return answer;
    }
    return wire::flat(Json{{"authorization", "fake-log-put-authorization"}, {"xamzDate", "20240305T090701Z"},
                           {"url", model.origin + "/store/" + innerName}, {"innerName", innerName}});
}

ScriptedResponse languagePack(const RouteRequest& request, CloudModel& model) {
    if (request.http.header("language_version").empty()) return wire::refused("E0701", "language_version is required");
    const std::string key = "language/" + text(request.body, "countryCode") + ".zip";
    // Indexing adds an empty object when a test has stored none, so the answer then has size "0"
    // and the MD5 of no bytes. The size is sent as text.
    const std::string& bytes = model.objects[key];
    return wire::envelope(Json{{"url", model.origin + "/store/" + key}, {"md5", md5Hex(bytes)}, {"size", std::to_string(bytes.size())}});
}

// Plain success without touching the model, for the reachability check and the end of a log
// upload.
ScriptedResponse done(const RouteRequest&, CloudModel&) { return wire::envelope(); }

}  // namespace

// Handlers that dereference request.user must stay on Access::token routes, since the user is set
// for those. The SMS and mail code routes share one handler because accountOf picks the address.
// The two trailing false values on the GET route are isPrefix and deviceHeaders.
RouteSet accountRoutes() {
    return {
        {"POST", "official/user/query/random/code", Access::open, randomCode},
        {"POST", "official/user/account/login/new", Access::open, loginNew},
        // The private cloud page's reachability check: any 2xx passes (a fault's status fails it).
        {"GET", "official/user/account/login/new", Access::open, done, false, false},
        {"POST", "user/sms/login", Access::open, smsLogin},
        {"POST", "user/sms/validcode", Access::open, validCodeKey},
        {"POST", "user/mail/validcode", Access::open, validCodeKey},
        {"POST", "official/user/check/exists/server", Access::open, checkExists},
        {"POST", "user/check/validcode", Access::open, checkValidCode},
        {"POST", "official/user/retrieve/password", Access::open, retrievePassword},
        {"PUT", "user/password", Access::token, password},
        {"POST", "user/query", Access::token, queryUser},
        {"POST", "equipment/bind/status", Access::token, bindStatus},
        profileUpdate("POST", "user/update/name", &CloudUser::userName, "userName"),
        profileUpdate("PUT", "user/email", &CloudUser::email, "email"),
        profileUpdate("PUT", "user/telephone", &CloudUser::telephone, "telephone"),
        {"POST", "user/avatar/upload", Access::token, avatarUpload},
        {"POST", "user/account/clear", Access::token, accountClear},
        {"POST", "user/file/server/list", Access::token, serverList},
        {"POST", "user/update/server", Access::token, updateServer},
        {"POST", "official/equipment/contact/email", Access::open, contactEmail},
        {"POST", "official/equipment/log/upload/apply", Access::signature, uploadLogApply},
        {"POST", "official/equipment/log/upload/finish", Access::open, done},
        {"POST", "official/equipment/language", Access::open, languagePack},
    };
}

}  // namespace iw::test::fake_cloud
