/*
 * Exercises the client side of a file transfer to a tablet: pairing, the raw socket upload and the
 * port check. Pairing runs against an HTTP capture that keeps the request heads, while uploads run
 * against a scripted peer that answers, stays silent or closes after a given number of bytes.
 * Expected upload bytes are built separately for each file, and the size of that head decides when
 * the peer reacts, so a script has to be set before its upload starts. Small QIODevice subclasses
 * stand in for files that are huge or fail halfway. The timeout test replaces both the clock and
 * the connect step, and its fixture puts them back.
 */
#include "assistant/model/net/net_exception.h"
#include "assistant/model/net/tcp_connect.h"
#include "assistant/model/net/transfer_provider.h"
#include "tablet_link_fixture.h"
#include "test_support/fake_clock.h"
#include "test_support/raw_http_capture.h"

#include <QBuffer>
#include <QProcess>
#include <QRegularExpression>

namespace iw::assistant::test {
namespace {

namespace tp = transfer_provider;
using Script = iw::test::FakeTransferPeer::Script;

// The header lines the client set itself, in order, without the ones Qt adds.
QStringList ownHeaders(const QStringList& head) {
    // Names are compared exactly, case included, so a header sent as "Status" would be dropped
    // here and fail the test.
    static const QStringList own = {QStringLiteral("status"), QStringLiteral("paircode"), QStringLiteral("pairing-devices"),
                                    QStringLiteral("pairing-token"), QStringLiteral("devicename")};
    QStringList lines;
    for (const QString& line : head) {
        // Takes the text before the first colon, so "paircode: 123456" is matched as "paircode"
        // and the whole line is kept.
        if (own.contains(line.section(QLatin1Char(':'), 0, 0))) lines << line;
    }
    return lines;
}

class PairTest : public TabletLinkTest {
public:
    void SetUp() override {
        TabletLinkTest::SetUp();
        // Set after the base SetUp, so nothing done there can replace the capture's port.
        tabletLinkPorts().transfer = capture.port();
    }
    // The canned reply has unquoted keys and so is not valid JSON. It has to reach the caller as
    // plain text.
    iw::test::RawHttpCapture capture{"{code:200,msg:\"ok\"}"};
};

TEST_F(PairTest, SendsTheStatusCodeTokenClientAndEncodedNameInOrder) {
    const QString token = tp::generateRandomToken();
    const http::HttpResponse answer =
        runTask(tp::pair(QStringLiteral("127.0.0.1"), QStringLiteral("José Tandro"), 123456, token, http::CancelToken(), false));
    // The reply text comes back unparsed; taking the code out of it is left to pairReplyCode.
    EXPECT_EQ(std::get<QString>(answer.data), QStringLiteral("{code:200,msg:\"ok\"}"));
    // The last argument picks the status line: false in the first call gives "status: 1", true
    // here gives "status: 2". This call also covers the default device name and a call without a
    // cancel token.
    runTask(tp::pair(QStringLiteral("127.0.0.1"), tp::getMyDeviceName(), 123456, token, std::nullopt, true));
    // An assertion and not an expectation, because the lines below index both heads.
    ASSERT_EQ(capture.heads().size(), 2);
    EXPECT_EQ(capture.heads()[0].first(), QStringLiteral("POST / HTTP/1.1"));
    // Comparing whole lists checks the order as well as the values. In the name, é is the two
    // UTF-8 bytes C3 A9 and becomes %C3%A9, and the space becomes %20 and not a plus sign.
    EXPECT_EQ(ownHeaders(capture.heads()[0]),
              (QStringList{QStringLiteral("status: 1"), QStringLiteral("paircode: 123456"), QStringLiteral("pairing-devices: ") + clientId(),
                           QStringLiteral("pairing-token: ") + token, QStringLiteral("devicename: Jos%C3%A9%20Tandro")}));
    EXPECT_EQ(ownHeaders(capture.heads()[1]).first(), QStringLiteral("status: 2"));
    EXPECT_EQ(ownHeaders(capture.heads()[1]).last(), QStringLiteral("devicename: Inkwarden%20Tandro"));
}

TEST(PairValues, TokensCodesAndReplies) {
    const QString token = tp::generateRandomToken();
    // 64 lowercase hex digits are 32 bytes written out.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{64}$")).match(token).hasMatch()) << token.toStdString();
    EXPECT_NE(token, tp::generateRandomToken());
    // The codes are random, so many draws are checked against the bounds. The lower bound keeps
    // every code at six digits, with no leading zero to lose.
    for (int i = 0; i < 1000; ++i) {
        const int code = tp::makePairCode();
        ASSERT_GE(code, 100000);
        ASSERT_LE(code, 999998);
    }
    // The marks - _ . ! ~ * ' ( ) pass through unchanged, while the space and the slash are
    // escaped.
    EXPECT_EQ(tp::encodeUriComponent(QStringLiteral("a-_.!~*'() b/")), QStringLiteral("a-_.!~*'()%20b%2F"));
    EXPECT_EQ(tp::pairReplyCode(QStringLiteral("{code:200,msg:\"ok\"}")), QStringLiteral("200"));
    EXPECT_EQ(tp::pairReplyCode(QStringLiteral("{code:403,msg:\"no\"}")), QStringLiteral("403"));
    // A reply without the expected shape gives no code at all, which differs from a code that
    // means refusal.
    EXPECT_EQ(tp::pairReplyCode(QStringLiteral("nocomma")), std::nullopt);
}

TEST(UploadStatus, ReadsTheSecondPartOfTheFirstLine) {
    // The line is split at single spaces. Two spaces in a row make the second part empty, hence
    // -1, just as for a missing part or one that is not a number. Text after the first line break
    // is ignored, so "x y" does not disturb the 200.
    const std::pair<const char*, int> rows[] = {
        {"HTTP/1.1 200 OK", 200}, {"HTTP/1.1 503 Busy\r\n\r\n", 503}, {"OK", -1}, {"HTTP/1.1  200", -1},
        {"HTTP/1.1 200\r\nx y", 200}, {"HTTP/1.1 abc", -1},
    };
    for (const auto& [text, code] : rows) EXPECT_EQ(tp::_parseHttpStatusCode(QString::fromLatin1(text)), code) << text;
}

// A device whose reads fail after the first block.
class FailingDevice final : public QIODevice {
public:
    // Opened on construction, so the upload can read from it straight away.
    FailingDevice() { open(QIODevice::ReadOnly); }
    bool isSequential() const override { return true; }

protected:
    // The first read fills the whole buffer and each later one returns -1 with an error text. An
    // upload must therefore ask for more than one block to meet the failure.
    qint64 readData(char* data, qint64 max) override {
        if (served_) {
            setErrorString(QStringLiteral("injected read error"));
            return -1;
        }
        served_ = true;
        std::memset(data, 'x', static_cast<size_t>(max));
        return max;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    bool served_ = false;
};

// A sequential device of size bytes of one letter, so large uploads need no file.
class PatternDevice final : public QIODevice {
public:
    explicit PatternDevice(qint64 size) : left_(size) { open(QIODevice::ReadOnly); }
    bool isSequential() const override { return true; }

protected:
    // Hands out at most what is left: with 10 bytes left and reads of 4 it gives 4, 4, 2 and then
    // 0. Only the counter is stored, so 256 MiB costs no memory here.
    qint64 readData(char* data, qint64 max) override {
        const qint64 n = std::min(max, left_);
        std::memset(data, 'p', static_cast<size_t>(n));
        left_ -= n;
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    qint64 left_;
};

class UploadTest : public TabletLinkTest {
public:
    // The QFile closes when it goes out of scope, so the bytes are on disk before the caller uses
    // the returned path.
    QString writeFile(const QString& name, const QByteArray& bytes) {
        QFile file(folder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }
    // What the computer sends ahead of the file's bytes.
    QByteArray expectedHead(const QString& name, const char* token, qint64 total) {
        // The first arg call fills %1 to %3 together and leaves %4 for the byte count. Only these
        // header lines go through GB18030; the request line follows them as plain ASCII.
        return tp::toGb18030(QStringLiteral("name:%1\r\nversion:2\r\ndevicename:Inkwarden Tandro\r\npairing-token:%2\r\n"
                                            "pairing-devices:%3\r\ncontent-length:%4\r\n")
                                 .arg(name, QString::fromLatin1(token), clientId())
                                 .arg(total)) +
               "POST / HTTP/1.1\r\nHost:127.0.0.1\r\n\r\n\r\n";
    }
    // The upload's outcome: empty on success, else the error's text.
    QString upload(const QString& path, const http::CancelToken& cancel = http::CancelToken()) {
        // The two handlers keep the kinds of failure apart: a refusal by the tablet returns its
        // bare text, and other exceptions get the "error: " prefix that the tests look for.
        try {
            runTask(tp::socketFileUpload(QStringLiteral("127.0.0.1"), QFileInfo(path).fileName(), path, QStringLiteral("tok"), cancel,
                                         [this](qint64 sent, qint64 total) { progress.emplace_back(sent, total); }));
            return {};
        } catch (const UploadFileException& error) {
            return error.text();
        } catch (const std::exception& error) {
            return QStringLiteral("error: ") + QString::fromUtf8(error.what());
        }
    }
    QString streamUpload(std::shared_ptr<QIODevice> device, qint64 total, const http::CancelToken& cancel = http::CancelToken()) {
        try {
            // The device is moved in, so the upload holds the reference this helper was given.
            runTask(tp::socketStreamUpload(QStringLiteral("127.0.0.1"), QStringLiteral("big.bin"), std::move(device), total,
                                           QStringLiteral("tok"), cancel, [this](qint64 sent, qint64 all) { progress.emplace_back(sent, all); }));
            return {};
        } catch (const std::exception& error) {
            return QStringLiteral("error: ") + QString::fromUtf8(error.what());
        }
    }
    // Grows over all uploads of one test as pairs of bytes sent and total, so back() is the latest
    // report.
    std::vector<std::pair<qint64, qint64>> progress;
};

TEST_F(UploadTest, SendsTheGb18030HeadTheRequestLineAndTheBytes) {
    const QString path = writeFile(QStringLiteral("笔记.pdf"), "abc");
    const QByteArray head = expectedHead(QStringLiteral("笔记.pdf"), "tok", 3);
    // The peer answers only once the head and all three body bytes are in, so success cannot be
    // reported for a partial upload.
    peer.setScript(Script{.answerAfter = head.size() + 3, .answer = QByteArray("HTTP/1.1 200 OK\r\n")});
    EXPECT_EQ(upload(path), QString());
    ASSERT_EQ(peer.received().size(), 1);
    EXPECT_EQ(peer.received()[0], head + "abc");
    EXPECT_EQ(progress.back(), (std::pair<qint64, qint64>{3, 3}));

    // The same bytes as the system's converter gives.
    QProcess iconv;
    // expectedHead uses the same toGb18030 as the upload and would share its mistakes, so an
    // independent converter checks the name line. The two Chinese characters take two bytes each
    // in GB18030 and three in UTF-8, which makes the file name 8 bytes instead of 10.
    iconv.start(QStringLiteral("iconv"), {QStringLiteral("-f"), QStringLiteral("UTF-8"), QStringLiteral("-t"), QStringLiteral("GB18030")});
    ASSERT_TRUE(iconv.waitForStarted());
    iconv.write(QStringLiteral("name:笔记.pdf\r\n").toUtf8());
    // Closing the input tells iconv that the text is complete; without it the process would keep
    // waiting and not finish.
    iconv.closeWriteChannel();
    ASSERT_TRUE(iconv.waitForFinished());
    EXPECT_TRUE(peer.received()[0].startsWith(iconv.readAllStandardOutput()));
}

TEST_F(UploadTest, AnEmptyFileAnnouncesZeroAndSendsNoBody) {
    const QString path = writeFile(QStringLiteral("empty.txt"), {});
    const QByteArray head = expectedHead(QStringLiteral("empty.txt"), "tok", 0);
    // With no body to wait for, the answer is due right after the head.
    peer.setScript(Script{.answerAfter = head.size(), .answer = QByteArray("HTTP/1.1 200 OK\r\n")});
    EXPECT_EQ(upload(path), QString());
    EXPECT_EQ(peer.received()[0], head);
}

TEST_F(UploadTest, TheTabletsAnswerDecides) {
    const QString path = writeFile(QStringLiteral("a.txt"), "abc");
    const qint64 all = expectedHead(QStringLiteral("a.txt"), "tok", 3).size() + 3;
    // Expected texts come from the exception itself, so rewording a message does not break the
    // rows. The code -1 stands for an answer whose status could not be read.
    const QString busy = UploadFileException(503).text();
    const QString generic = UploadFileException(-1).text();
    // Each script lists the byte count to wait for, the answer, and whether to close afterwards.
    // An absent answer with a close means the tablet hangs up without a word.
    const struct {
        Script script;
        QString outcome;
    } rows[] = {
        {{all, QByteArray("HTTP/1.1 200 OK\r\n"), false}, QString()},
        {{all, QByteArray("HTTP/1.1 503 Busy\r\n"), false}, busy},
        {{all, QByteArray("OK\r\n"), false}, generic},
        {{all, QByteArray("HTTP/1.1  200\r\n"), false}, generic},
        {{all, std::nullopt, true}, QString()},  // closing after every byte accepts the file
    };
    for (const auto& row : rows) {
        peer.setScript(row.script);
        EXPECT_EQ(upload(path), row.outcome) << row.script.answer.value_or("close").constData();
    }
}

TEST_F(UploadTest, AnEarlyCloseOrAReadErrorFails) {
    // The tablet closes as soon as the head has arrived: a file that big cannot have gone out.
    const qint64 big = 256LL * 1024 * 1024;
    peer.setScript(Script{.answerAfter = 1, .answer = std::nullopt, .closeAfterAnswer = true});
    EXPECT_TRUE(streamUpload(std::make_shared<PatternDevice>(big), big).startsWith(QLatin1String("error: ")));

    // The peer waits for far more bytes than will arrive, so the outcome can only come from the
    // failing read.
    peer.setScript(Script{.answerAfter = big, .answer = std::nullopt, .closeAfterAnswer = false});
    EXPECT_EQ(streamUpload(std::make_shared<FailingDevice>(), 1024 * 1024), QStringLiteral("error: FileSystemException: injected read error"));

    EXPECT_TRUE(upload(folder.filePath(QStringLiteral("missing.pdf"))).startsWith(QLatin1String("error: PathNotFoundException")));
}

TEST_F(UploadTest, CancellingMidStreamCompletesAndClosesTheConnection) {
    const qint64 big = 256LL * 1024 * 1024;
    peer.setScript(Script{.answerAfter = big * 2, .answer = std::nullopt, .closeAfterAnswer = false});
    http::CancelToken cancel;
    bool ended = false;
    QString outcome = QStringLiteral("pending");
    auto run = [](http::CancelToken token, bool* done, QString* result) -> QCoro::Task<> {
        try {
            co_await tp::socketStreamUpload(QStringLiteral("127.0.0.1"), QStringLiteral("big.bin"),
                                            std::make_shared<PatternDevice>(256LL * 1024 * 1024), 256LL * 1024 * 1024,
                                            QStringLiteral("tok"), token, {});
            *result = QString();
        } catch (const std::exception& error) {
            *result = QString::fromUtf8(error.what());
        }
        *done = true;
    };
    QCoro::Task<> running = run(cancel, &ended, &outcome);
    // Waits until over 1 MiB has arrived, so the cancel hits the body and not the connect or the
    // head.
    ASSERT_TRUE(waitUntil([&] { return !peer.received().isEmpty() && peer.received()[0].size() > 1024 * 1024; }));
    // The coroutine got its token by value, so this works only because copies of a token share one
    // state.
    cancel.cancel();
    ASSERT_TRUE(waitUntil([&] { return ended; }));
    // The start value was "pending"; an empty text shows that a cancelled upload returns normally
    // and does not throw.
    EXPECT_EQ(outcome, QString());
    EXPECT_TRUE(waitUntil([&] { return peer.closedByPeer(0); }));
    EXPECT_LT(peer.received()[0].size(), big);
}

class CheckPortTest : public TabletLinkTest {
public:
    // The installed clock is a member of this fixture and dies with it, so the global pointer to
    // it is cleared here first.
    void TearDown() override {
        setTcpConnectStarter({});
        setClock(nullptr);
        TabletLinkTest::TearDown();
    }
    iw::test::FakeClock clock;
};

TEST_F(CheckPortTest, AnswersWhetherTheTransferPortOpens) {
    EXPECT_TRUE(runTask(tp::checkPort(QStringLiteral("127.0.0.1"))));
    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost, 0);
    // The port is read while the server still listens, because serverPort() gives 0 after close().
    // Afterwards nothing listens there and the connect is refused.
    tabletLinkPorts().transfer = closed.serverPort();
    closed.close();
    EXPECT_FALSE(runTask(tp::checkPort(QStringLiteral("127.0.0.1"))));
}

TEST_F(CheckPortTest, AConnectThatNeverAnswersFailsAfterFiveSeconds) {
    // Installed before the check starts, so that its timeout is measured in fake time.
    clock.install();
    // A starter that does nothing leaves the socket neither connected nor failed, so only the
    // timeout can end the check.
    setTcpConnectStarter([](QTcpSocket&, const QString&, quint16) {});
    std::optional<bool> reachable;
    auto run = [](std::optional<bool>* result) -> QCoro::Task<> { *result = co_await tp::checkPort(QStringLiteral("127.0.0.1")); };
    QCoro::Task<> running = run(&reachable);
    clock.advance(std::chrono::milliseconds(4999));
    // Delivers whatever the clock step has queued, so an answer that came one millisecond early
    // would show up here.
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(reachable);
    clock.advance(std::chrono::milliseconds(1));
    // The result may need the event loop to get through, so it is awaited even though the fake
    // time has already run out.
    ASSERT_TRUE(waitUntil([&] { return reachable.has_value(); }));
    EXPECT_FALSE(*reachable);
}

}  // namespace
}  // namespace iw::assistant::test
