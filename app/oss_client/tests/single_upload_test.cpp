// ossUpload against the fake store: signed PUT, path encoding, content type, progress, failures,
// cancel, per-task credentials and the secret kept out of the log.

#include "oss_client/oss_upload.h"
#include "test_support/log_tail.h"
#include "upload_fixture.h"
#include "config_fixture.h"

#include <QCryptographicHash>

namespace iw::test {
namespace {

using http::CancelToken;
using http::HttpResponse;

class SingleUploadTest : public UploadFixture {
protected:
    // The defaults are the key pair the fixture registers with the store, so a test names
    // credentials only when it wants others. The task comes back unawaited, which lets a test act
    // between the call and its completion.
    QCoro::Task<HttpResponse> upload(QString objectKey, QString filePath, CancelToken token = {},
                                     http::ProgressCallback progress = {}, QString id = QStringLiteral("test-id"),
                                     QString secret = QStringLiteral("test-secret")) {
        return ossUpload(testBucket, QStringLiteral("https://test-bucket.") + testEndpoint, id, secret, objectKey, filePath,
                         token, serverDate, std::move(progress));
    }
};

TEST_F(SingleUploadTest, StoresTheFileUnderItsKeyWithOnePathEncodingAndNeverForwardsTheFinalCount) {
    const QByteArray bytes = seededBytes(1024 * 1024 + 17);
    const QString path = writeFile(QStringLiteral("a b.pdf"), bytes);
    std::vector<std::pair<qint64, qint64>> progress;
    const HttpResponse response = runTask(upload(QStringLiteral("笔记/a b.pdf"), path, {}, [&](qint64 sent, qint64 total) {
        progress.emplace_back(sent, total);
    }));

    EXPECT_EQ(response.statusCode, 200);
    ASSERT_EQ(store.requests().size(), 1u);
    const StoreRequest& put = store.requests().front();
    EXPECT_EQ(put.status, 200) << put.errorCode;
    // The UTF-8 bytes are percent-encoded once, the slash stays a separator and the space becomes
    // %20, not a plus. A second encoding would show here as %25E7.
    EXPECT_EQ(put.target, "/%E7%AC%94%E8%AE%B0/a%20b.pdf");
    EXPECT_EQ(put.key, "笔记/a b.pdf");
    EXPECT_EQ(put.header("Content-Type"), "application/pdf");
    EXPECT_EQ(put.header("Host"), "test-bucket.oss.example.test");
    // The header is sent even though its value is empty, so presence and value are checked
    // separately.
    EXPECT_TRUE(put.hasHeader("x-oss-security-token"));
    EXPECT_EQ(put.header("x-oss-security-token"), "");
    // The last line of the string to sign is the resource: bucket and key in plain, unencoded
    // form, unlike the request target above.
    EXPECT_EQ(put.stringToSign.substr(put.stringToSign.rfind('\n') + 1), "/test-bucket/笔记/a b.pdf");
    const auto stored = store.object("test-bucket", "笔记/a b.pdf");
    ASSERT_TRUE(stored);
    EXPECT_EQ(QCryptographicHash::hash(*stored, QCryptographicHash::Sha256), QCryptographicHash::hash(bytes, QCryptographicHash::Sha256));

    // The final count is the success event's, which is not forwarded.
    for (const auto& [sent, total] : progress) {
        EXPECT_LT(sent, total);
        EXPECT_EQ(total, bytes.size());
    }
}

TEST_F(SingleUploadTest, SendsTheContentTypeOfTheExtension) {
    const struct {
        const char* file;
        // The upper-case TXT shows that the extension is matched without regard to case; an
        // unlisted extension and a missing one both fall back to the binary type.
        const char* type;
    } rows[] = {{"page.note", "application/octet-stream"}, {"readme.TXT", "text/plain"}, {"noextension", "application/octet-stream"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.file);
        const QString path = writeFile(QString::fromUtf8(row.file), "body");
        EXPECT_EQ(runTask(upload(QStringLiteral("k/") + QString::fromUtf8(row.file), path)).statusCode, 200);
        // The store keeps the requests of earlier rows, so the row's own is the last.
        EXPECT_EQ(store.requests().back().header("Content-Type"), row.type);
    }
}

TEST_F(SingleUploadTest, FailuresAnswer500AndNeverThrow) {
    const HttpResponse missing = runTask(upload(QStringLiteral("k"), folder.path() + QStringLiteral("/missing.txt")));
    EXPECT_EQ(missing.statusCode, 500);
    EXPECT_EQ(missing.statusMessage, QStringLiteral("文件不存在"));
    // A missing file ends the upload before a request goes out.
    EXPECT_TRUE(store.requests().empty());

    const QString path = writeFile(QStringLiteral("a.txt"), "hello");
    // The store knows test-id but with another secret, so the signatures differ. The caller sees
    // only a 500; the store's own reason is read from its request record.
    const HttpResponse rejected =
        runTask(upload(QStringLiteral("k"), path, {}, {}, QStringLiteral("test-id"), QStringLiteral("wrong-secret")));
    EXPECT_EQ(rejected.statusCode, 500);
    ASSERT_EQ(store.requests().size(), 1u);
    EXPECT_EQ(store.requests().back().errorCode, "SignatureDoesNotMatch");
}

TEST_F(SingleUploadTest, ACancelBeforeOrRightAfterTheCallSendsNothing) {
    const QString path = writeFile(QStringLiteral("a.txt"), "hello");
    CancelToken before;
    before.cancel();
    const HttpResponse early = runTask(upload(QStringLiteral("k"), path, before));
    EXPECT_EQ(early.statusCode, 500);
    EXPECT_TRUE(early.statusMessage.contains(QStringLiteral("任务取消/暂停")));

    CancelToken after;
    // A QCoro task starts running at the call, up to its first suspension, so the cancel below
    // reaches an upload already begun. The token was passed by value, so this also relies on
    // copies sharing one cancelled state.
    QCoro::Task<HttpResponse> running = upload(QStringLiteral("k"), path, after);
    after.cancel();
    const HttpResponse late = runTask(std::move(running));
    EXPECT_EQ(late.statusCode, 500);
    EXPECT_TRUE(late.statusMessage.contains(QStringLiteral("任务取消/暂停"))) << late.statusMessage.toStdString();
    // Give a request that escaped the cancel the time to arrive.
    waitUntil([] { return false; }, std::chrono::milliseconds(100));
    EXPECT_TRUE(store.requests().empty());
}

TEST_F(SingleUploadTest, ConcurrentUploadsEachSignWithTheirOwnKeys) {
    store.addAccessKey("other-id", "other-secret");
    const QString first = writeFile(QStringLiteral("1.txt"), "one");
    const QString second = writeFile(QStringLiteral("2.txt"), "two");
    std::optional<HttpResponse> a, b;
    // The closure must outlive both tasks, because the coroutine reaches its captures through it;
    // the strings are by-value parameters and so live in the coroutine frame.
    auto run = [&](QString key, QString path, QString id, QString secret, std::optional<HttpResponse>* into) -> QCoro::Task<> {
        *into = co_await upload(key, path, {}, {}, id, secret);
    };
    [[maybe_unused]] QCoro::Task<> one = run(QStringLiteral("k1"), first, QStringLiteral("test-id"), QStringLiteral("test-secret"), &a);
    // Both uploads are started before the event loop runs for either, so credentials kept in
    // shared state would let this pair overwrite the first and fail a signature.
    [[maybe_unused]] QCoro::Task<> two = run(QStringLiteral("k2"), second, QStringLiteral("other-id"), QStringLiteral("other-secret"), &b);
    // Asserted because the optionals are dereferenced below.
    ASSERT_TRUE(waitUntil([&] { return a && b; }));
    EXPECT_EQ(a->statusCode, 200);
    EXPECT_EQ(b->statusCode, 200);
    EXPECT_EQ(store.object("test-bucket", "k1"), QByteArray("one"));
    EXPECT_EQ(store.object("test-bucket", "k2"), QByteArray("two"));
}

TEST_F(SingleUploadTest, BothCredentialsPassTheConfiguredDecoderAndTheSecretIsNeverLogged) {
    // Reversal makes the configured and the effective credentials differ: "di-tset" becomes
    // "test-id" and "terces-tset" becomes "test-secret", the pair the store accepts.
    registerCredentialDecoder(QStringLiteral("reversed"), [](const QString& text) {
        QString plain = text;
        std::reverse(plain.begin(), plain.end());
        return plain;
    });
    ScopedConfigFile config(R"({"oss.credentialDecoder": "reversed"})");
    LogTail log;
    const QString path = writeFile(QStringLiteral("a.txt"), "hello");
    EXPECT_EQ(runTask(upload(QStringLiteral("k"), path, {}, {}, QStringLiteral("di-tset"), QStringLiteral("terces-tset"))).statusCode, 200);
    // Decodes to "gnorw", which the store rejects, so the lines of a failed upload are searched
    // too.
    runTask(upload(QStringLiteral("k"), path, {}, {}, QStringLiteral("di-tset"), QStringLiteral("wrong")));

    // Without any lines the loop below would pass without checking anything.
    ASSERT_FALSE(clientLog.isEmpty());
    for (const QString& line : clientLog + log.lines()) {
        // Both the decoded secret and its configured form must be absent, from the client's sink
        // and from the general log.
        EXPECT_FALSE(line.contains(QStringLiteral("test-secret"))) << line.toStdString();
        EXPECT_FALSE(line.contains(QStringLiteral("terces-tset"))) << line.toStdString();
    }

    ScopedConfigFile unknown(R"({"oss.credentialDecoder": "nowhere"})");
    // An unknown decoder name is a configuration error and reaches the caller as an exception,
    // unlike the upload failures that are answered with a 500.
    EXPECT_THROW(runTask(upload(QStringLiteral("k"), path)), ConfigError);
}

}  // namespace
}  // namespace iw::test
