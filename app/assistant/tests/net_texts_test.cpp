// The user texts of refusals and failures, and the log-upload signature.

#include "assistant/model/net/log_upload_auth.h"
#include "assistant/model/net/my_log_interceptor.h"
#include "lib_base/net_error_helper.h"
#include "assistant/model/net/net_exception.h"
#include "cloud_fixture.h"
#include "test_support/fake_clock.h"

#include <QProcess>

namespace iw::assistant::test {
namespace {

using http::HttpError;
using http::HttpErrorKind;

// The expected texts are literal English strings, so the interface locale is set before any of
// them is built. Cloud refusals are looked up by code, transport failures by kind and status, and
// file transfers by status. The tests further down compare the upload signature with the one the
// openssl program computes, send it to the fake cloud, and search the printed request log for
// secrets.
TEST(NetTexts, NetExceptionNetErrorHelperAndUploadFileException) {
    setInterfaceLocale(QLocale(QStringLiteral("en_US")));
    struct Net {
        std::optional<QString> code;
        std::optional<QString> message;
        QString text;
    } nets[] = {
        {QStringLiteral("E0109"), QStringLiteral("server words"), QStringLiteral("ErrorCode: E0109, This account does not exist.")},
        {QStringLiteral("E7777"), QStringLiteral("Quota gone"), QStringLiteral("ErrorCode: E7777, Quota gone")},
        {std::nullopt, std::nullopt, QStringLiteral("ErrorCode: unknown, Try again.")},
        {QStringLiteral("E0501"), std::nullopt,
         QStringLiteral("ErrorCode: E0501, Unable to activate. Please contact customer service at ") + AppConfig::text("support.email")},
    };
    // The rows show which text wins. E0109 has a text of its own that replaces the server's words,
    // while E7777 passes the server's message through. With neither code nor message the result is
    // "unknown" and "Try again.". E0501 ends in the configured support.email, so that row follows
    // the configuration.
    for (const Net& net : nets) {
        const NetException exception(net.code, net.message);
        EXPECT_EQ(exception.text(), net.text);
        // text() has to be the code and getMessage() joined. The two-argument arg() fills both
        // places in one pass, so a percent sign inside the message is not taken for another place
        // marker.
        EXPECT_EQ(QStringLiteral("ErrorCode: %1, %2").arg(net.code.value_or(QStringLiteral("unknown")), exception.getMessage()), net.text);
    }

    http::HttpRequest request;
    auto answered = [&](int status) {
        http::HttpResponse response;
        response.statusCode = status;
        return HttpError(HttpErrorKind::badResponse, request, QString(), response);
    };
    const QString network = QStringLiteral("Network connection failure");
    // A badResponse names its status, so 500 gives code:500, and without a response it gives
    // code:other. A 401 is the exception and shares the plain network text with timeouts,
    // connection errors and unknown failures. A cancel yields an empty string. The comma in the
    // texts is the full-width U+FF0C.
    const std::pair<HttpError, QString> errors[] = {
        {answered(500), QStringLiteral("Connection abnormality code:500\uff0cPlease try again later")},
        {HttpError(HttpErrorKind::badResponse, request, QString()), QStringLiteral("Connection abnormality code:other\uff0cPlease try again later")},
        {answered(401), network},
        {HttpError(HttpErrorKind::receiveTimeout, request, QString()), network},
        {HttpError(HttpErrorKind::connectionTimeout, request, QString()), network},
        {HttpError(HttpErrorKind::connectionError, request, QString()), network},
        {HttpError(HttpErrorKind::unknown, request, QString()), network},
        {HttpError(HttpErrorKind::cancel, request, QString()), QString()},
    };
    for (const auto& [error, text] : errors) EXPECT_EQ(NetErrorHelper::getNetErrorMessage(error), text) << error.text().toStdString();

    // The status appears in text(), while message() reads the same for 404 and 500.
    EXPECT_EQ(UploadFileException(503).text(), QStringLiteral("code:503 ,msg:There was an error transferring the file(s)."));
    EXPECT_EQ(UploadFileException(404).message(), QStringLiteral("File Transfer Failed"));
    EXPECT_EQ(UploadFileException(500).message(), QStringLiteral("File Transfer Failed"));
}

// Gives an independent reference for the signature by running the openssl command line tool, which
// must be on the path. The message goes in through standard input; if the program cannot start,
// the result is empty.
QString opensslHmac(const QByteArray& key, const QByteArray& message) {
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"), {QStringLiteral("dgst"), QStringLiteral("-sha256"), QStringLiteral("-hmac"), QString::fromLatin1(key)});
    openssl.write(message);
    // openssl reads until the end of its input, so without this waitForFinished() would sit out
    // its timeout.
    openssl.closeWriteChannel();
    openssl.waitForFinished();
    // The output has the form "name= digest" with a line end; section() takes what follows the
    // first "= " and trimmed() drops the line end.
    return QString::fromLatin1(openssl.readAllStandardOutput()).section(QStringLiteral("= "), 1).trimmed();
}

class LogUploadAuthTest : public CloudTest {};

TEST_F(LogUploadAuthTest, TheSignatureIsOpensslsHmacAndTheCloudAcceptsItOnlyUnderItsKey) {
    // The timestamp is part of the signed message, so the clock has to be fixed for the signature
    // to be predictable.
    iw::test::FakeClock clock;
    clock.install();
    const auto [signature, timestamp] = LogUploadAuth::buildHeaders(QStringLiteral("WINDOWS_x"));
    EXPECT_EQ(timestamp, QStringLiteral("1709629621000"));
    EXPECT_EQ(signature, opensslHmac(FakeCloud::testSigningKey, "WINDOWS_x|1709629621000"));

    // The name and timestamp sent must be the ones that were signed, so the pair from
    // buildHeaders() is passed on unchanged.
    const auto [answer, raw] = runTask(rest().uploadLogApply(cloud.baseUrl(), QStringLiteral("WINDOWS_x"), QStringLiteral("l.zip"), signature, timestamp));
    EXPECT_EQ(answer.success, true);
    EXPECT_EQ(raw.statusCode, 200);

    {
        // Inside this block the configuration carries another signing key, so the same name and
        // time give a signature the cloud answers with 403.
        ScopedConfig otherKey(configWithKey("b3RoZXIta2V5LW9mLWZvcnR5LWZvdXItY2hhcmFjdGVycw"));
        const auto [forged, at] = LogUploadAuth::buildHeaders(QStringLiteral("WINDOWS_x"));
        EXPECT_EQ(failureOf(rest().uploadLogApply(cloud.baseUrl(), QStringLiteral("WINDOWS_x"), QStringLiteral("l.zip"), forged, at))
                      .response()->statusCode,
                  403);
    }
    // An empty configuration has no key at all. buildHeaders() must then throw an error naming the
    // missing setting instead of returning a pair.
    ScopedConfig noKey("{}");
    try {
        LogUploadAuth::buildHeaders(QStringLiteral("WINDOWS_x"));
        ADD_FAILURE() << "signed without a key";
    } catch (const ConfigError& error) {
        EXPECT_TRUE(QString::fromUtf8(error.what()).contains(QStringLiteral("logUpload.signingKey")));
    }
}

TEST(MyLogInterceptor, EveryLineIsMaskedBeforeItIsPrinted) {
    QStringList lines;
    const MyLogInterceptor logger([&](const QString& line) { lines << line; });
    http::HttpRequest request;
    request.baseUrl = QStringLiteral("http://127.0.0.1:1/api/");
    request.path = QStringLiteral("transfer");
    request.setHeader(QStringLiteral("x-access-token"), QStringLiteral("secret-token-123"));
    // The request holds one secret in a header and one in the JSON body, because both are printed.
    // It is never sent; onRequest() is called directly.
    request.body = nlohmann::ordered_json{{"password", "hunter2"}, {"name", "n"}};
    logger.onRequest(request);
    EXPECT_EQ(lines.first(), QStringLiteral("*** Request ***"));
    EXPECT_TRUE(lines.contains(QStringLiteral("uri: http://127.0.0.1:1/api/transfer")));
    EXPECT_TRUE(lines.contains(QStringLiteral("headers:")));
    // Joining the lines lets one search cover the whole output, whichever line a secret would land
    // on.
    const QString all = lines.join(QLatin1Char('\n'));
    EXPECT_FALSE(all.contains(QStringLiteral("secret-token-123"))) << all.toStdString();
    EXPECT_FALSE(all.contains(QStringLiteral("hunter2"))) << all.toStdString();
}

}  // namespace
}  // namespace iw::assistant::test
