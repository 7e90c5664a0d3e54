// The REST client against the fake cloud: the wire form of every endpoint, the common headers,
// the sign-out rules and the fault knobs.

#include "assistant/model/net/log_upload_auth.h"
#include "lib_base/net_error_helper.h"
#include "cloud_fixture.h"
#include "test_support/fake_clock.h"
#include "test_support/wait_until.h"

#include <QTemporaryDir>

#include <functional>

namespace iw::assistant::test {
namespace {

using namespace std::chrono_literals;
using iw::test::RecordedRequest;

// Adds a second server beside `cloud`, for the calls that take their base address as an argument
// instead of using the shared one. The members are public because the row lambdas, which aren't
// members, reach them through a RestClientTest reference.
class RestClientTest : public CloudTest {
public:
    FakeCloud publicCloud;
    QString prefix() const { return publicCloud.baseUrl(); }
};

// One expected request. A row has no link to the client's own table except its position: row i is
// checked against endpointTable()[i].
struct EndpointRow {
    const char* name;
    // Null for the avatar upload alone, which the test sends itself because it needs files on
    // disk.
    std::function<void(RestClientTest&)> call;
    const char* method;
    const char* path;        // as it reaches the server
    const char* body;        // exact bytes; nullptr: no body at all
    const char* header = nullptr;  // an extra "name: value" the call adds
    // Which server must receive the request: publicCloud if true, otherwise `cloud`.
    bool toPublic = false;
};

// Turns an exception into a failure of the current row, so the loop goes on to the remaining
// endpoints instead of ending the test.
template <class T>
void run(QCoro::Task<T> task) {
    try {
        runTask(std::move(task));
    } catch (const std::exception& error) {
        ADD_FAILURE() << error.what();
    }
}

// Sets four fields and leaves the others alone, so that the loginNew row shows what the client
// does with them: countryCode, browser and devices go out as null, while equipment goes out as 2.
LoginParamsEntity loginParams() {
    LoginParamsEntity params;
    params.account = QStringLiteral("a@b.c");
    params.loginMethod = 2;
    params.password = QStringLiteral("digest");
    params.timestamp = 5;
    return params;
}

// The order is that of endpointTable(), so a new endpoint needs its row at the same position in
// both. Bodies are compared as text, which makes key order and nulls part of the test. An absent
// argument isn't treated alike everywhere: randomCode without a country code sends
// "countryCode":null, while serverList and updateServer leave the key of their last argument out.
const EndpointRow endpointRows[] = {
    {"loginNew", [](RestClientTest& t) { run(t.rest().loginNew(loginParams())); }, "POST", "/api/official/user/account/login/new",
     R"({"account":"a@b.c","equipment":2,"loginMethod":2,"password":"digest","countryCode":null,"equipmentNo":null,"timestamp":5,"browser":null,"language":null,"devices":null})"},
    {"randomCode", [](RestClientTest& t) { run(t.rest().randomCode(QStringLiteral("a@b.c"), std::nullopt)); }, "POST",
     "/api/official/user/query/random/code", R"({"account":"a@b.c","countryCode":null})"},
    {"smsLogin",
     [](RestClientTest& t) {
         // An email sign-in: the phone fields aren't dropped but sent as null, and equipment is
         // filled in with 2.
         SmsLoginParamsEntity params;
         params.email = QStringLiteral("a@b.c");
         params.validCode = QStringLiteral("1234");
         run(t.rest().smsLogin(params));
     },
     "POST", "/api/user/sms/login",
     R"({"countryCode":null,"equipment":2,"telephone":null,"validCode":"1234","validCodeKey":null,"devices":null,"email":"a@b.c"})"},
    {"validCode",
     [](RestClientTest& t) {
         // Unlike in smsLogin, an equipment that isn't set goes out as null here, not as 2.
         SmsValidCodeParamsEntity params;
         params.nationcode = QStringLiteral("86");
         params.telephone = QStringLiteral("139");
         run(t.rest().validCode(params));
     },
     "POST", "/api/user/sms/validcode", R"({"nationcode":"86","telephone":"139","redisKey":null,"verifycode":null,"equipment":null})"},
    {"mailValidCode",
     [](RestClientTest& t) {
         MailValidCodeParamsEntity params;
         params.email = QStringLiteral("a@b.c");
         params.language = QStringLiteral("en");
         run(t.rest().mailValidCode(params));
     },
     "POST", "/api/user/mail/validcode", R"({"email":"a@b.c","language":"en"})"},
    {"checkExistsServer", [](RestClientTest& t) { run(t.rest().checkExistsServer(Json{{"email", "a@b.c"}})); }, "POST",
     "/api/official/user/check/exists/server", R"({"email":"a@b.c"})"},
    {"checkValidCode", [](RestClientTest& t) { run(t.rest().checkValidCode(QStringLiteral("1234"), QStringLiteral("vk"))); }, "POST",
     "/api/user/check/validcode", R"({"validCode":"1234","validCodeKey":"vk"})"},
    {"retrievePassword",
     [](RestClientTest& t) { run(t.rest().retrievePassword(std::nullopt, QStringLiteral("a@b.c"), std::nullopt, QStringLiteral("d"))); },
     "POST", "/api/official/user/retrieve/password",
     R"({"countryCode":null,"email":"a@b.c","telephone":null,"password":"d","version":"202305"})"},
    {"password", [](RestClientTest& t) { run(t.rest().password(QStringLiteral("d"))); }, "PUT", "/api/user/password",
     R"({"password":"d","version":"202305"})"},
    {"queryUser", [](RestClientTest& t) { run(t.rest().queryUser()); }, "POST", "/api/user/query", nullptr},
    {"queryUserByToken", [](RestClientTest& t) { run(t.rest().queryUserByToken(std::nullopt)); }, "POST", "/api/user/query", nullptr},
    {"bindStatus", [](RestClientTest& t) { run(t.rest().bindStatus()); }, "POST", "/api/equipment/bind/status", nullptr},
    {"bindStatusByToken", [](RestClientTest& t) { run(t.rest().bindStatusByToken(std::nullopt)); }, "POST",
     "/api/equipment/bind/status", nullptr},
    {"updateName", [](RestClientTest& t) { run(t.rest().updateName(QStringLiteral("Ada"))); }, "POST", "/api/user/update/name",
     R"({"userName":"Ada"})"},
    {"updateEmail", [](RestClientTest& t) { run(t.rest().updateEmail(QStringLiteral("x@y.z"))); }, "PUT", "/api/user/email",
     R"({"email":"x@y.z"})"},
    {"updateTelephone", [](RestClientTest& t) { run(t.rest().updateTelephone(QStringLiteral("139"), QStringLiteral("86"))); }, "PUT",
     "/api/user/telephone", R"({"telephone":"139","countryCode":"86"})"},
    {"avatarUpload", nullptr, "POST", "/api/user/avatar/upload", ""},
    {"accountClear",
     [](RestClientTest& t) {
         // The new sign-in may not send a request to the cloud, because the loop expects exactly
         // one more request after this call.
         run(t.rest().accountClear());
         t.signIn("again@b.c");  // the cloud forgot the account; the rows below need one
     },
     "POST", "/api/user/account/clear", "{}"},
    {"serverList", [](RestClientTest& t) { run(t.rest().serverList(QStringLiteral("com"), QStringLiteral("en"), std::nullopt)); },
     "POST", "/api/user/file/server/list", R"({"domain":"com","language":"en"})"},
    {"updateServer", [](RestClientTest& t) { run(t.rest().updateServer(QStringLiteral("aws"), std::nullopt)); }, "POST",
     "/api/user/update/server", R"({"fileServer":"aws"})"},
    {"capacityQuery", [](RestClientTest& t) { run(t.rest().capacityQuery()); }, "POST", "/api/file/capacity/query", nullptr},
    {"recycleList",
     [](RestClientTest& t) {
         // directoryId stays unset and must appear as null, not be left out.
         FileQueryEntity query;
         query.order = QStringLiteral("time");
         query.pageNo = 1;
         query.pageSize = 20;
         query.sequence = QStringLiteral("desc");
         run(t.rest().recycleList(query));
     },
     "POST", "/api/file/recycle/list/query", R"({"directoryId":null,"order":"time","pageNo":1,"pageSize":20,"sequence":"desc"})"},
    {"recycleRevert", [](RestClientTest& t) { run(t.rest().recycleRevert({QStringLiteral("1"), QStringLiteral("2")})); }, "POST",
     "/api/file/recycle/revert", R"({"idList":["1","2"]})"},
    {"recycleDelete", [](RestClientTest& t) { run(t.rest().recycleDelete({QStringLiteral("3")})); }, "POST",
     "/api/file/recycle/delete", R"({"idList":["3"]})"},
    {"folderList", [](RestClientTest& t) { run(t.rest().folderList(QStringLiteral("0"), {QStringLiteral("9")})); }, "POST",
     "/api/file/folder/list/query", R"({"directoryId":"0","idList":["9"]})"},
    {"fileSearch", [](RestClientTest& t) { run(t.rest().fileSearch(QStringLiteral("x"))); }, "POST", "/api/file/list/search",
     R"({"fileName":"x","order":"time","pageNo":1,"pageSize":20,"sequence":"asc"})"},
    {"uploadApply",
     [](RestClientTest& t) { run(t.rest().uploadApply(3, QStringLiteral("a.note"), QStringLiteral("0"), QStringLiteral("m5"))); },
     "POST", "/api/file/upload/apply", R"({"size":3,"fileName":"a.note","directoryId":"0","md5":"m5"})"},
    {"uploadFinish",
     [](RestClientTest& t) {
         // The caller passes five values and six go out: the client adds "type":"1" itself.
         run(t.rest().uploadFinish(QStringLiteral("0"), QStringLiteral("a.note"), 3, QStringLiteral("in"), QStringLiteral("m5")));
     },
     "POST", "/api/file/upload/finish",
     R"({"directoryId":"0","fileName":"a.note","fileSize":3,"innerName":"in","md5":"m5","type":"1"})"},
    {"downloadUrl", [](RestClientTest& t) { run(t.rest().downloadUrl(QStringLiteral("7"))); }, "POST", "/api/file/download/url",
     R"({"id":"7","type":"0"})"},
    {"contactEmail",
     [](RestClientTest& t) {
         // Just the message is set; the other seven keys must still be there, as null. The address
         // passed first, not the shared base address, decides where the request goes.
         SendFeedbackInfoRequest request;
         request.message = QStringLiteral("hi");
         run(t.rest().contactEmail(t.prefix(), request));
     },
     "POST", "/api/official/equipment/contact/email",
     R"({"email":null,"equipmentNo":null,"language":null,"logId":null,"message":"hi","picture":null,"source":null,"type":null})",
     nullptr, true},
    {"uploadLogApply",
     [](RestClientTest& t) {
         // The signature and the timestamp aren't part of the expected body, which holds the
         // equipment number and the log name alone.
         const auto [signature, timestamp] = LogUploadAuth::buildHeaders(QStringLiteral("WINDOWS_x"));
         run(t.rest().uploadLogApply(t.prefix(), QStringLiteral("WINDOWS_x"), QStringLiteral("l.zip"), signature, timestamp));
     },
     "POST", "/api/official/equipment/log/upload/apply", R"({"equipmentNo":"WINDOWS_x","logName":"l.zip"})", nullptr, true},
    {"uploadLogFinish",
     [](RestClientTest& t) {
         // As with uploadFinish, the "type":"1" at the end comes from the client, not from the
         // arguments.
         run(t.rest().uploadLogFinish(t.prefix(), QStringLiteral("l.zip"), QStringLiteral("1.0"), QStringLiteral("WINDOWS_x")));
     },
     "POST", "/api/official/equipment/log/upload/finish",
     R"({"logName":"l.zip","firmwareVersion":"1.0","equipmentNo":"WINDOWS_x","type":"1"})", nullptr, true},
    {"languageURL", [](RestClientTest& t) { run(t.rest().languageURL(t.prefix(), QStringLiteral("en"), QStringLiteral("v4"))); },
     "POST", "/api/official/equipment/language", R"({"countryCode":"en"})", "language_version: v4", true},
};

TEST_F(RestClientTest, EveryEndpointSendsItsMethodPathHeadersAndExactBody) {
    // Must hold before the loop, which uses the same index for both tables.
    ASSERT_EQ(std::size(endpointRows), endpointTable().size());
    signIn();
    QTemporaryDir files;
    for (std::size_t i = 0; i < std::size(endpointRows); ++i) {
        const EndpointRow& row = endpointRows[i];
        SCOPED_TRACE(row.name);
        // The client's table holds paths relative to the base address, so the part up to "/api/"
        // is cut off first: "/api/user/query" becomes "user/query".
        EXPECT_EQ(QString::fromLatin1(endpointTable()[i].path), QString::fromLatin1(row.path).section(QStringLiteral("/api/"), 1));
        FakeCloud& target = row.toPublic ? publicCloud : cloud;
        // Taken anew for each row and from the server that the row names, so requests of earlier
        // rows don't count.
        const std::size_t before = target.requests().size();
        if (row.call) {
            row.call(*this);
        } else {
            // The avatar: a Windows path and a local one both name the part after their last component.
            for (const QString& path : {files.filePath(QStringLiteral("C:\\u\\b.png")), files.filePath(QStringLiteral("b.png"))}) {
                QFile file(path);
                ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                file.write("PNGDATA");
                // Closed before the upload, so that the seven bytes are written out when the
                // client opens the file.
                file.close();
                run(rest().avatarUpload(path));
                const RecordedRequest sent = target.requests().back();
                ASSERT_EQ(sent.parts.size(), 1u);
                EXPECT_EQ(sent.parts[0].name, "file");
                EXPECT_EQ(sent.parts[0].fileName, "b.png");
                EXPECT_EQ(sent.parts[0].content, "PNGDATA");
            }
            // The avatar row has sent two requests by now and its multipart body has no fixed
            // text, so the common checks below can't apply; the row's empty body string is never
            // compared.
            continue;
        }
        // A named copy, because `sent` below refers to an element of it.
        const std::vector<RecordedRequest> requests = target.requests();
        ASSERT_EQ(requests.size(), before + 1);
        const RecordedRequest& sent = requests.back();
        EXPECT_EQ(sent.method, row.method);
        EXPECT_EQ(sent.path, row.path);
        // No body and an empty JSON object are different things here: queryUser must send nothing,
        // with a Content-Length that is absent or 0, while accountClear must send the two bytes
        // "{}".
        if (row.body) EXPECT_EQ(sent.body, row.body);
        else EXPECT_TRUE(sent.body.empty() && (sent.header("Content-Length").empty() || sent.header("Content-Length") == "0")) << sent.body;
        if (row.header) {
            const QString header = QString::fromLatin1(row.header);
            // Splits the row's text at the first ": ", so "language_version: v4" gives the name
            // language_version and the value v4.
            EXPECT_EQ(sent.header(header.section(QStringLiteral(": "), 0, 0).toStdString()), header.section(QStringLiteral(": "), 1).toStdString());
        }
    }
}

TEST_F(RestClientTest, TwoCallsAroundABaseAddressChangeReachTwoClouds) {
    signIn();
    FakeCloud other;
    // The user and the token are created directly in the model, so the second cloud accepts the
    // call without having seen a sign-in request.
    const std::string token = other.withModel([](CloudModel& model) { return model.issueToken(model.addUser({.email = "o@p.q"}).userId); });
    run(rest().capacityQuery());
    HttpManager::_getInstance().setBaseUrl(other.baseUrl());
    // Address, last sign-in and token are changed together. The token is held back from a cloud
    // other than the one last signed in to, as the private cloud test below shows, so changing the
    // base address alone wouldn't do.
    auth->setLastLoginUrl(other.baseUrl());
    auth->setToken(QString::fromStdString(token));
    run(rest().capacityQuery());
    // One request each: the second call neither repeats the first address nor reaches both clouds.
    EXPECT_EQ(cloud.requests().size(), 1u);
    EXPECT_EQ(other.requests().size(), 1u);
}

// One state of the token store together with the token handed to queryUserByToken(). The rows
// share one fixture, so each `arrange` starts from what the row before it left behind.
struct HeaderRow {
    const char* name;
    std::function<void(RestClientTest&)> arrange;
    std::optional<QString> passedToken;
    const char* expectedToken;  // nullptr: no token header
};

TEST_F(RestClientTest, CommonHeadersAndTheStoredTokenRule) {
    // The order matters: the signed-out row has to come before a token is stored, and the last row
    // has to clear the "tok" that the second one stored.
    const HeaderRow rows[] = {
        {"signed out", [](RestClientTest&) {}, std::nullopt, nullptr},
        {"a stored token replaces the passed one",
         [](RestClientTest& t) {
             // The cloud has to know the token, or it would answer 401 and the client would sign
             // out, which the check of backToHome at the end rules out.
             t.cloud.withModel([](CloudModel& model) { model.tokens["tok"] = model.addUser({.email = "t@u.v"}).userId; });
             t.auth->setToken(QStringLiteral("tok"));
         },
         QStringLiteral("p"), "tok"},
        {"an empty stored token is none",
         [](RestClientTest& t) {
             t.cloud.withModel([](CloudModel& model) { model.tokens["p"] = model.addUser({.email = "p@u.v"}).userId; });
             t.auth->setToken(QString());
         },
         QStringLiteral("p"), "p"},
    };
    const std::string clientId = links->_getClientId().toStdString();
    for (const HeaderRow& row : rows) {
        SCOPED_TRACE(row.name);
        row.arrange(*this);
        const std::size_t before = cloud.requests().size();
        try {
            // Not run(), which would report the expected refusal of the first row as a failure.
            runTask(rest().queryUserByToken(row.passedToken));
        } catch (const http::HttpError&) {
            // Signed out, the cloud refuses; only the request matters here.
        }
        ASSERT_EQ(cloud.requests().size(), before + 1);
        const RecordedRequest sent = cloud.requests().back();
        EXPECT_EQ(sent.header("version"), "202407");
        EXPECT_EQ(sent.header("equipmentNo"), "WINDOWS_" + clientId);
        EXPECT_EQ(sent.header("fVersion"), "1234");
        EXPECT_EQ(sent.header("platform"), "WINDOWS");
        EXPECT_EQ(sent.header("x-access-token"), row.expectedToken ? row.expectedToken : "");
        // The check above can't tell an absent header from an empty one, so the count makes sure
        // that no token means no header at all.
        EXPECT_EQ(sent.headers.count("x-access-token"), row.expectedToken ? 1u : 0u);
    }
    EXPECT_EQ(backToHome, 0) << "the signed-out row's 401 carried no stored token";
}

TEST_F(RestClientTest, WithoutAClientIdNothingLeavesTheMachine) {
    // Waits until the empty id is stored, so the call below is sure to find it.
    runTask(links->setClientId(QString()).wait());
    // The call fails in the client itself, before a connection is made, which is why the error has
    // no HTTP status to check and the cloud's list stays empty.
    const http::HttpError error = failureOf(rest().capacityQuery());
    EXPECT_EQ(error.kind(), http::HttpErrorKind::unknown);
    EXPECT_EQ(error.message(), QStringLiteral("error channel"));
    EXPECT_TRUE(cloud.requests().empty());
}

TEST_F(RestClientTest, S0016InASuccessfulAnswerSignsOutAndEndsTheCallAsCancelled) {
    signIn();
    // The answer is a plain 200 with success true, so neither the status nor the flag can cause
    // the sign-out; the error code alone has to.
    cloud.setFault("POST", "user/query", {.body = R"({"success":true,"errorCode":"S0016"})"});
    const http::HttpError error = failureOf(rest().queryUser());
    EXPECT_EQ(error.kind(), http::HttpErrorKind::cancel);
    EXPECT_EQ(error.message(), QStringLiteral("S0016"));
    // ASSERT, because the next line dereferences the response.
    ASSERT_TRUE(error.response());
    EXPECT_EQ(error.response()->statusCode, 200);
    // A cancelled call has an empty message, so a page that shows this text has nothing to report
    // while the user is being sent home.
    EXPECT_EQ(NetErrorHelper::getNetErrorMessage(error), QString());
    EXPECT_EQ(backToHome, 1);

    // The save runs in the background; without the wait, the second service could read the folder
    // before the sign-out is written.
    runTask(auth->userBox().lastSave().wait());
    KeyValueStore::forgetOpenStoresForTests();
    // A second service on the same folder shows that the token is gone from the storage and not
    // just from the memory of `auth`.
    AuthService fresh(folder.path());
    runTask(fresh.init());
    EXPECT_EQ(fresh.token(), std::nullopt);
}

TEST_F(RestClientTest, A401WithTheStoredTokenSignsOutOnceAndReachesTheCaller) {
    // The cloud has never issued this token, so it answers 401 to every call that carries it.
    auth->setToken(QStringLiteral("revoked-token"));
    // Two calls fail together: the first signs out, the second finds the store empty.
    auto both = [&]() -> QCoro::Task<int> {
        int failures = 0;
        // A QCoro task starts running when it is created, so both requests are under way, with the
        // token still stored, before the first one is awaited. Awaiting each call right after
        // creating it would test one after the other.
        QCoro::Task<CapacityResultEntity> first = rest().capacityQuery();
        QCoro::Task<CapacityResultEntity> second = rest().capacityQuery();
        for (QCoro::Task<CapacityResultEntity>* call : {&first, &second}) {
            try {
                co_await std::move(*call);
            } catch (const http::HttpError& error) {
                // The kind is checked first, since an error without an answer has no response to
                // read.
                if (error.kind() == http::HttpErrorKind::badResponse && error.response()->statusCode == 401) ++failures;
            }
        }
        co_return failures;
    };
    // The coroutine uses its captures through the lambda object, so `both` has to be a named
    // variable that lives until runTask() returns.
    EXPECT_EQ(runTask(both()), 2);
    EXPECT_EQ(backToHome, 1);
    EXPECT_FALSE(auth->isLogin());
    // One line for each failed call, although the sign-out happened once.
    ASSERT_EQ(consoleLines().size(), 2);
    EXPECT_TRUE(consoleLines()[0].startsWith(QStringLiteral("401 Error ")));
    // baseUrl() already ends in "/api/", so the path is appended without a slash.
    EXPECT_TRUE(consoleLines()[0].contains(cloud.baseUrl() + QStringLiteral("file/capacity/query")));
    EXPECT_FALSE(consoleLines().join(QString()).contains(QStringLiteral("revoked-token")));

    // Emptied before the third call, which goes out with no token stored: it gets its 401 as well,
    // but there is no session left to end.
    consoleLines().clear();
    EXPECT_EQ(failureOf(rest().capacityQuery()).response()->statusCode, 401);
    EXPECT_EQ(backToHome, 1) << "a 401 without a token signs nobody out";
}

TEST_F(RestClientTest, TheTokenOfAPrivateCloudNeverTravelsToThePublicOne) {
    const std::string token = signIn();
    // Ties the stored token to the private cloud; the address passed to contactEmail() is a
    // different one.
    auth->setLastLoginUrl(cloud.baseUrl());
    publicCloud.setFault("POST", "official/equipment/contact/email", {.status = 401});
    EXPECT_EQ(failureOf(rest().contactEmail(prefix(), SendFeedbackInfoRequest{})).response()->statusCode, 401);
    ASSERT_EQ(publicCloud.requests().size(), 1u);
    // Counts the header instead of reading it, as an empty token header would be wrong too.
    EXPECT_EQ(publicCloud.requests()[0].headers.count("x-access-token"), 0u);
    // The 401 answers a request that carried no token, so it says nothing about the session, which
    // has to stay as it was.
    EXPECT_EQ(backToHome, 0);
    EXPECT_EQ(auth->token(), QString::fromStdString(token));
}

TEST_F(RestClientTest, FaultKnobsReachTheCallerAsErrors) {
    signIn();
    cloud.setFault("POST", "file/capacity/query", {.status = 500});
    const http::HttpError bad = failureOf(rest().capacityQuery());
    EXPECT_EQ(bad.kind(), http::HttpErrorKind::badResponse);
    EXPECT_EQ(bad.response()->statusCode, 500);
    // The status code of the answer is put into the text: 500 here.
    EXPECT_EQ(NetErrorHelper::getNetErrorMessage(bad), QStringLiteral("Connection abnormality code:500\uff0cPlease try again later"));

    cloud.setFault("POST", "file/capacity/query", {.dropAfter = 10});
    EXPECT_THROW(runTask(rest().capacityQuery()), http::HttpError) << "a cut body is an error, never a partial bean";

    iw::test::FakeClock clock;
    // Installed after the calls above, which run on real time, and before the stalled one, whose
    // time limit has to be armed on this clock.
    clock.install();
    cloud.setFault("POST", "file/capacity/query", {.stall = true});
    const std::size_t before = cloud.requests().size();
    std::optional<http::HttpError> failure;
    // Started without runTask(), which would block until the call ends, while the test has to move
    // the clock as it hangs. The error is handed out through `failure`; that variable, the lambda
    // and the task all have to stay in scope until the coroutine is done.
    auto call = [&]() -> QCoro::Task<> {
        try {
            co_await rest().capacityQuery();
        } catch (const http::HttpError& error) {
            failure = error;
        }
    };
    QCoro::Task<> running = call();
    ASSERT_TRUE(cloud.waitForRequests(before + 1));
    // The request being recorded isn't enough: the clock may move only when the server is holding
    // the answer back.
    ASSERT_TRUE(iw::test::waitUntil([&] { return cloud.stalledCount() == 1; }));
    // The client arms its receive limit when Qt reports the request sent, a queued signal that
    // can still be on its way when the server already holds the request: let it arrive first.
    iw::test::waitUntil([] { return false; }, 200ms);
    // The limit is pinned from both sides: 119 s must not end the call, and one more second, 120 s
    // in all, must.
    clock.advance(119s);
    EXPECT_FALSE(failure);
    clock.advance(1s);
    // The timeout reaches the coroutine through the event loop, so it can't be expected right
    // after advance().
    ASSERT_TRUE(iw::test::waitUntil([&] { return failure.has_value(); }));
    EXPECT_EQ(failure->kind(), http::HttpErrorKind::receiveTimeout);
    // No further request was made, so a timed-out call isn't repeated.
    EXPECT_EQ(cloud.requests().size(), before + 1);
}

}  // namespace
}  // namespace iw::assistant::test
