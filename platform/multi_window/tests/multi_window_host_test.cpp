// The window host between processes: this test program is window 1, the peers
// (multi_window_peer) are other window processes on the same socket folder.

#include "multi_window/multi_window_host.h"

#include "core/log_sink.h"
#include "test_support/wait_until.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QLocalSocket>
#include <QElapsedTimer>
#include <QProcess>
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <vector>

namespace iw::multi_window {
namespace {

// Holds copies, because the handler gets its method and arguments by reference for the length of
// the call only.
struct Call {
    QString method;
    QJsonValue args;
    int from = -1;
};

// A window process; its printed lines are collected while the test waits.
class Peer {
public:
    explicit Peer(int id) {
        QObject::connect(&process_, &QProcess::readyReadStandardOutput, [this] {
            while (process_.canReadLine()) lines_ << QString::fromUtf8(process_.readLine()).trimmed();
        });
        process_.start(QStringLiteral(IW_WINDOW_PEER), {QString::number(id)});
    }
    // The slot above writes to lines_, which is destroyed before process_, so the process is ended
    // while both still exist. It also frees the window id: a peer left running would hold it into
    // the next test.
    ~Peer() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished();
        }
    }
    // Compares whole trimmed lines, so "listening 2" is not found in "listening 20".
    bool sawLine(const QString& line) {
        return test::waitUntil([&] { return lines_.contains(line); }, std::chrono::seconds(20));
    }
    bool ended() {
        return test::waitUntil([&] { return process_.state() == QProcess::NotRunning; }, std::chrono::seconds(20));
    }
    QProcess& process() { return process_; }
    const QStringList& lines() const { return lines_; }

private:
    QProcess process_;
    QStringList lines_;
};

class MultiWindowHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The host is one object for the whole test program: the first test makes it listen, and
        // for the later ones this call returns at once.
        host.start(1);
        host.setMethodHandler([this](const QString& method, const QJsonValue& args, int from) {
            calls.push_back({method, args, from});
        });
        setLogSinkWriter([this](const QString& text, ALogMode, std::source_location) { logged << text; });
    }
    // The host and the log sink outlive the fixture, and their callbacks capture it, so they are
    // taken back here.
    void TearDown() override {
        host.setMethodHandler({});
        host.setPeerUidReader({});
        setLogSinkWriter({});
    }
    // Waits for at least this many; a test that allows no further calls checks the size itself.
    bool gotCalls(std::size_t count) {
        return test::waitUntil([&] { return calls.size() >= count; }, std::chrono::seconds(20));
    }

    MultiWindowHost& host = MultiWindowHost::instance();
    std::vector<Call> calls;
    QStringList logged;
};

TEST_F(MultiWindowHostTest, ACallReachesTheOtherWindowWithTheSendersIdAndCloseEndsIt) {
    Peer peer(2);
    // invokeMethod does not retry, so the peer must be listening before the first call.
    ASSERT_TRUE(peer.sawLine(QStringLiteral("listening 2"))) << peer.lines().join(QLatin1Char('\n')).toStdString();

    host.invokeMethod(2, QStringLiteral("echo"), QJsonObject{{QStringLiteral("page"), 7}});
    ASSERT_TRUE(gotCalls(1));
    EXPECT_EQ(calls[0].method, QStringLiteral("echoed"));
    // Both directions are checked: the outer id is the peer's, and the one inside the arguments is
    // what the peer saw for this window.
    EXPECT_EQ(calls[0].from, 2);
    EXPECT_EQ(calls[0].args[QStringLiteral("from")].toInt(), 1) << "the peer saw this window as the caller";
    EXPECT_EQ(calls[0].args[QStringLiteral("args")][QStringLiteral("page")].toInt(), 7);

    host.closeWindow(2);
    ASSERT_TRUE(peer.ended());
    // A normal exit with 0 shows that the peer left its event loop through the default close
    // action and was not killed.
    EXPECT_EQ(peer.process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(peer.process().exitCode(), 0);
    EXPECT_FALSE(peer.lines().contains(QStringLiteral("call close [] 1"))) << "close is the host's own, not the handler's";

    // The call returns nothing, so the log is the only place where a missing window shows.
    host.invokeMethod(2, QStringLiteral("echo"));
    EXPECT_TRUE(test::waitUntil([&] { return !logged.filter(QStringLiteral("echo to window 2 not delivered")).isEmpty(); }))
        << "a window that is gone";
}

// Window 2 opens window 3: the program itself again, with the id and the JSON as they were.
TEST_F(MultiWindowHostTest, OpenWindowStartsTheProgramWithTheIdAndTheJsonUnchanged) {
    Peer opener(2);
    ASSERT_TRUE(opener.sawLine(QStringLiteral("listening 2")));
    // Spaces, &, $( ) and quotes would be changed or split by a shell, and the accented letter by
    // a wrong encoding.
    const QString json = QStringLiteral(R"({"business":"file_open","path":"/n/a b&c $(x) 'é'.note"})");
    host.invokeMethod(2, QStringLiteral("open"), QJsonObject{{QStringLiteral("id"), 3}, {QStringLiteral("json"), json}});
    ASSERT_TRUE(gotCalls(1));
    EXPECT_EQ(calls[0].method, QStringLiteral("started"));
    EXPECT_EQ(calls[0].from, 3);
    // Window 3 sends back the arguments it was started with, without the program's path.
    EXPECT_EQ(calls[0].args.toArray().toVariantList(),
              (QVariantList{QStringLiteral("multi_window"), QStringLiteral("3"), json}));
    host.closeWindow(3);
    // Window 3 was started detached by the other peer, so there is no QProcess here to wait for;
    // its socket name vanishing is the sign that it has stopped.
    EXPECT_TRUE(test::waitUntil([] { return !QFileInfo::exists(MultiWindowHost::serverName(3)); },
                                std::chrono::seconds(20)))
        << "window 3 ended";
}

TEST_F(MultiWindowHostTest, AKilledWindowsNameIsTakenOverAndALiveOneIsNot) {
    const QString name = MultiWindowHost::serverName(2);
    {
        Peer first(2);
        ASSERT_TRUE(first.sawLine(QStringLiteral("listening 2")));
        // Fails on the lock: the peer prints the WindowHeldError and ends with 3, its status for a
        // failed start.
        Peer second(2);
        ASSERT_TRUE(second.ended());
        EXPECT_EQ(second.process().exitCode(), 3) << "the id of a live window is not taken";
        EXPECT_TRUE(second.lines().value(0).startsWith(QStringLiteral("failed window 2 is open in another process")));

        // SIGKILL cannot be handled, so the host's stop does not run and the socket name stays,
        // while the kernel releases the lock.
        ASSERT_EQ(::kill(pid_t(first.process().processId()), SIGKILL), 0);
        ASSERT_TRUE(first.process().waitForFinished());  // reaped
        EXPECT_TRUE(QFileInfo::exists(name)) << "the dead window's name is left behind";
    }
    Peer next(2);
    ASSERT_TRUE(next.sawLine(QStringLiteral("listening 2"))) << next.lines().join(QLatin1Char('\n')).toStdString();
    // Listening alone does not show that the name leads to the new process; an answer does.
    host.invokeMethod(2, QStringLiteral("echo"));
    ASSERT_TRUE(gotCalls(1));
    EXPECT_EQ(calls[0].from, 2);

    struct stat folder {};
    ASSERT_EQ(::stat(QFile::encodeName(MultiWindowHost::socketFolder()).constData(), &folder), 0);
    EXPECT_EQ(folder.st_mode & 0777, 0700u);
    EXPECT_EQ(folder.st_uid, geteuid());
}

TEST_F(MultiWindowHostTest, AHandOverWaitsForWindowZerosAnswer) {
    // Takes nearly the whole 5 seconds: with nobody listening, handOver tries again every 50 ms
    // until the time is up.
    EXPECT_FALSE(MultiWindowHost::handOver(QStringLiteral("\"/n/a.note\""), 5000)) << "no window 0";
    Peer main(0);
    ASSERT_TRUE(main.sawLine(QStringLiteral("listening 0")));
    // The empty text is still a JSON string on the wire, so it is handed to the handler and not
    // dropped.
    for (const QString& text : {QStringLiteral("\"/n/a b.note\" \"é\""), QString()}) {
        QElapsedTimer waited;
        waited.start();
        EXPECT_TRUE(MultiWindowHost::handOver(text, 5000)) << text.toStdString();
        // The peer holds its answer back for 200 ms; a host that answered by itself on receipt
        // would return sooner.
        EXPECT_GE(waited.elapsed(), 200) << "the answer comes after the handler's";
        // The peer's lines are stored trimmed, so for the empty text "handed " has to be trimmed
        // as well.
        EXPECT_TRUE(main.sawLine((QStringLiteral("handed ") + text).trimmed()));
    }
    EXPECT_TRUE(main.lines().filter(QStringLiteral("call ")).isEmpty()) << "a hand-over is the host's own";
}

TEST_F(MultiWindowHostTest, AnotherUsersPeerAndBadLinesAreRefused) {
    // Replaces the check in this process only: the peer still accepts the echo, and it is its
    // connection back that is refused.
    host.setPeerUidReader([](qintptr) { return std::optional<uid_t>(geteuid() + 1); });
    Peer peer(2);
    ASSERT_TRUE(peer.sawLine(QStringLiteral("listening 2")));
    host.invokeMethod(2, QStringLiteral("echo"));  // the answer comes from "another user"
    ASSERT_TRUE(test::waitUntil([&] { return logged.filter(QStringLiteral("refused a peer of uid")).size() == 1; }));
    host.setPeerUidReader({});

    // Raw lines from this user: one that is no call, one too long; then a good one.
    auto send = [](const QByteArray& bytes) {
        auto socket = std::make_unique<QLocalSocket>();
        socket->connectToServer(MultiWindowHost::serverName(1));
        EXPECT_TRUE(socket->waitForConnected(5000));
        socket->write(bytes);  // sent while the test waits below (this process reads it too)
        return socket;
    };
    // Two lines in one write: valid JSON whose method is a number, then no JSON at all. Each is
    // dropped and logged by itself, and the connection stays open.
    auto noCall = send("{\"method\": 3, \"from\": 2}\nnot json\n");
    // No line end at all, so it is the full receive buffer that gives it away.
    auto tooLong = send(QByteArray(maxLineBytes + 10, 'x'));
    ASSERT_TRUE(test::waitUntil([&] { return logged.filter(QStringLiteral("connection closed")).size() == 1; }));
    EXPECT_EQ(logged.filter(QStringLiteral("no call dropped")).size(), 2);
    auto good = send("{\"method\": \"hello\", \"args\": [1], \"from\": 2}\n");
    ASSERT_TRUE(gotCalls(1));
    // The good call was sent last, so a call let through from the earlier lines would have been
    // counted too.
    EXPECT_EQ(calls.size(), 1u) << "nothing from the refused peer nor the bad lines";
    EXPECT_EQ(calls[0].method, QStringLiteral("hello"));
    EXPECT_EQ(calls[0].from, 2);
}

}  // namespace
}  // namespace iw::multi_window
