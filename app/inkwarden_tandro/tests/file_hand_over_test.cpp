/*
 * Calls the window and dropped-file method channels by name, over a fake clock, and checks what
 * reaches the file opener and when. A call runs as a coroutine the fixture keeps; the coroutine,
 * the opener and the "backToHome" callback write to one journal, so a test can compare the order
 * of steps across them. The channel handlers, the callback registry and the clock are
 * process-wide, so the fixtures install their own and replace them on destruction. An accepted
 * hand-over first goes home and opens its path 500 ms later, so the clock moves before an open is
 * expected.
 */
#include "channel/file_open_handler.h"
#include "channel/window_channel_handler.h"

#include "lib_base/file_open_service_factory.h"
#include "method_channels/method_channel.h"
#include "navigation/navigator.h"
#include "navigation/navigator_ids.h"
#include "test_support/fake_clock.h"
#include "test_support/run_task.h"

#include <QCoreApplication>
#include <QStringList>
#include <QVariantMap>
#include <gtest/gtest.h>

#include <vector>

using namespace std::chrono_literals;

namespace iw::shell {
namespace {

class RecordingOpener final : public FileOpener {
public:
    explicit RecordingOpener(QStringList* journal) : journal_(journal) {}
    QCoro::Task<> openFile(QString path, std::optional<int>) override {
        *journal_ << QStringLiteral("open ") + path;
        // The open ends at once, so the next hand-over in the queue need not wait for a page to
        // close.
        co_return;
    }

private:
    QStringList* journal_;
};

// Channel, method and argument come by value, so the coroutine frame owns them across the
// co_await. The journal is only pointed to and has to outlive the task.
QCoro::Task<> invokeAndRecord(QString channel, QString method, QVariant argument, QStringList* journal) {
    const QVariant answer = co_await channels::MethodChannel(channel).invokeMethod(method, argument);
    *journal << (answer.isNull() ? QStringLiteral("answered none") : QStringLiteral("answered a value"));
}

class WindowChannelTest : public ::testing::Test {
protected:
    WindowChannelTest() {
        clock_.install();
        // The registry outlives the fixture and this callback holds `this`, so the destructor has
        // to put one in its place that captures nothing.
        FileOpenServiceFactory::instance().registerCallback(QStringLiteral("backToHome"),
                                                            [this] { journal_ << QStringLiteral("backToHome"); });
        WindowChannelHandler(std::make_shared<RecordingOpener>(&journal_)).install();
    }
    ~WindowChannelTest() override {
        channels::MethodChannel(QStringLiteral("com.inkwarden/window")).setMethodCallHandler({});
        FileOpenServiceFactory::instance().registerCallback(QStringLiteral("backToHome"), [] {});
        // The installed clock is a member, so it is taken out before the members are destroyed.
        setClock(nullptr);
    }

    void send(const QString& method, const QVariant& argument) {
        // The task is kept for the life of the fixture; the round of events after it lets the
        // answer arrive before the test reads the journal.
        tasks_.push_back(invokeAndRecord(QStringLiteral("com.inkwarden/window"), method, argument, &journal_));
        QCoreApplication::processEvents();
    }

    test::FakeClock clock_;
    QStringList journal_;
    // Declared after the journal and so destroyed before it, as the tasks hold a pointer to it.
    std::vector<QCoro::Task<>> tasks_;
};

TEST(FirstQuotedPath, TakesTheTextBetweenTheFirstPairOfQuotes) {
    EXPECT_EQ(firstQuotedPath(QStringLiteral("\"/tmp/a.note\" \"/tmp/b.pdf\"")), QStringLiteral("/tmp/a.note"));
    // An empty pair of quotes is a path, the empty one, while nullopt means that no closed pair
    // was found. Qt compares null and empty strings as equal, so this does not tell those two
    // apart.
    EXPECT_EQ(firstQuotedPath(QStringLiteral("\"\"")), QString());
    EXPECT_EQ(firstQuotedPath(QStringLiteral("/tmp/a.note")), std::nullopt);
    EXPECT_EQ(firstQuotedPath(QStringLiteral("\"/tmp/a.note")), std::nullopt);
}

TEST_F(WindowChannelTest, GoesHomeThenOpensTheFirstQuotedPathHalfASecondLater) {
    send(QStringLiteral("receiveFilePath"), QStringLiteral("\"/tmp/a.note\" \"/tmp/b.pdf\""));
    EXPECT_EQ(journal_, (QStringList{QStringLiteral("backToHome"), QStringLiteral("answered none")}));
    // The answer does not wait for the open. The steps of 499 ms and 1 ms pin the delay: nothing
    // new just before 500 ms, the open exactly at it.
    clock_.advance(499ms);
    EXPECT_EQ(journal_, (QStringList{QStringLiteral("backToHome"), QStringLiteral("answered none")}));
    clock_.advance(1ms);
    EXPECT_EQ(journal_, (QStringList{QStringLiteral("backToHome"), QStringLiteral("answered none"),
                                     QStringLiteral("open /tmp/a.note")}));
}

TEST_F(WindowChannelTest, IgnoresCallsWithoutAQuotedTextPath) {
    send(QStringLiteral("receiveFilePath"), QStringLiteral("/tmp/a.note"));
    send(QStringLiteral("receiveFilePath"), 42);
    // An unknown method is answered with none on this channel, whereas "file_open_handler" throws
    // MethodNotImplementedError for one.
    send(QStringLiteral("foo"), QStringLiteral("\"/tmp/a.note\""));
    clock_.advance(1s);
    EXPECT_EQ(journal_, (QStringList{QStringLiteral("answered none"), QStringLiteral("answered none"),
                                     QStringLiteral("answered none")}));
}

TEST_F(WindowChannelTest, EmptyQuotesOpenTheEmptyPathAndTwoHandOversOpenInArrivalOrder) {
    send(QStringLiteral("receiveFilePath"), QStringLiteral("\"\""));
    clock_.advance(100ms);
    // Handed over at 100 ms, while the first still waits for its 500 ms. It is answered at once,
    // but its "backToHome" comes only after the first open, and its own half second still ends
    // within the 1100 ms reached below.
    send(QStringLiteral("receiveFilePath"), QStringLiteral("\"/tmp/b.pdf\""));
    clock_.advance(1s);
    EXPECT_EQ(journal_, (QStringList{QStringLiteral("backToHome"), QStringLiteral("answered none"), QStringLiteral("answered none"),
                                     QStringLiteral("open "), QStringLiteral("backToHome"), QStringLiteral("open /tmp/b.pdf")}));
}

// An opener as the file browser's: its page is pushed on the main navigator and the open lasts
// until that page leaves; "backToHome" pops to the home route.
class PageKeepingTest : public ::testing::Test {
protected:
    PageKeepingTest() {
        clock_.install();
        FileOpenServiceFactory::instance().registerCallback(QStringLiteral("backToHome"), [this] {
            journal_ << QStringLiteral("backToHome");
            navigator_.popUntil([](const QString& route) { return route == QStringLiteral("/"); });
        });
        WindowChannelHandler(std::make_shared<PageOpener>(&journal_)).install();
        // The callback pops until it meets "/", so that route has to lie at the bottom before the
        // first hand-over.
        navigator_.push(QStringLiteral("/"));
    }
    ~PageKeepingTest() override {
        // The open of the page left on screen ends while its journal lives.
        navigator_.popUntil([](const QString& route) { return route == QStringLiteral("/"); });
        // The pop completes the result the opener waits for; this round of events lets it resume
        // and write its "closed" line.
        QCoreApplication::processEvents();
        channels::MethodChannel(QStringLiteral("com.inkwarden/window")).setMethodCallHandler({});
        FileOpenServiceFactory::instance().registerCallback(QStringLiteral("backToHome"), [] {});
        // The callback is static and would outlive the fixture of a test that installs a
        // FileDropHandler.
        FileOpenHandler::setOnFileDroppedCallback({});
        setClock(nullptr);
    }

    struct PageOpener final : FileOpener {
        explicit PageOpener(QStringList* journal) : journal_(journal) {}
        QCoro::Task<> openFile(QString path, std::optional<int>) override {
            *journal_ << QStringLiteral("open ") + path;
            // The coroutine frame shares ownership of the result, so it lives through the wait
            // even if the navigator drops its own reference on the pop.
            const std::shared_ptr<RouteResult> shown = Navigator::withId(kMainNavigatorId)->push(path);
            co_await shown->wait();
            *journal_ << QStringLiteral("closed ") + path;
        }
        QStringList* journal_;
    };

    QStringList history() const { return navigator_.history(); }
    // The journal without the channel's answers, whose turn in the event loop may vary.
    QStringList steps() const {
        QStringList kept = journal_;
        kept.removeAll(QStringLiteral("answered none"));
        return kept;
    }
    void handOver(const QString& path) {
        // The quotes are needed: a path without them is answered but not opened.
        tasks_.push_back(invokeAndRecord(QStringLiteral("com.inkwarden/window"), QStringLiteral("receiveFilePath"),
                                         QStringLiteral("\"%1\"").arg(path), &journal_));
        QCoreApplication::processEvents();
    }

    test::FakeClock clock_;
    QStringList journal_;
    std::vector<QCoro::Task<>> tasks_;
    // Found by PageOpener through the main id. Any path becomes a blank page whose route name is
    // the path, so history() reads as the list of opened files. Declared last, it is destroyed
    // before the journal.
    Navigator navigator_{[](const routing::RouteSettings& settings) {
                             return routing::RouteEntry{.name = settings.path,
                                                        .page = [](const routing::RouteSettings&) -> QWidget* { return new QWidget(); }};
                         },
                         kMainNavigatorId};
};

// Each hand-over closes the page the one before opened, also while that page stays open; one
// that comes during the wait of the one before opens after it.
TEST_F(PageKeepingTest, EachHandOverReplacesThePageShownAndTheyOpenInArrivalOrder) {
    handOver(QStringLiteral("/n/a.note"));
    clock_.advance(500ms);
    EXPECT_EQ(history(), (QStringList{"/", "/n/a.note"}));

    handOver(QStringLiteral("/d/b.pdf"));
    EXPECT_EQ(history(), QStringList{"/"}) << "the note's page closed at once";
    clock_.advance(500ms);
    EXPECT_EQ(history(), (QStringList{"/", "/d/b.pdf"}));

    handOver(QStringLiteral("/n/c.note"));
    clock_.advance(100ms);
    handOver(QStringLiteral("/n/d.note"));
    // c.note has waited 100 ms, so 400 ms more open it. Then d.note's turn begins: it goes home,
    // which closes c.note, and needs 500 ms of its own.
    clock_.advance(400ms);
    clock_.advance(500ms);
    EXPECT_EQ(history(), (QStringList{"/", "/n/d.note"}));
    EXPECT_EQ(steps(), (QStringList{"backToHome", "open /n/a.note", "backToHome", "closed /n/a.note", "open /d/b.pdf", "backToHome",
                                    "closed /d/b.pdf", "open /n/c.note", "backToHome", "closed /n/c.note", "open /n/d.note"}))
        << "the one that came during the wait opened after it";
    EXPECT_EQ(journal_.count(QStringLiteral("answered none")), 4) << "each call answered";
}

// A dropped file takes its turn in the same queue, and an address that opens nothing leaves the
// queue going.
TEST_F(PageKeepingTest, ADroppedFileTakesItsTurnAfterAHandOver) {
    FileDropHandler().install();
    handOver(QStringLiteral("/d/b.pdf"));
    clock_.advance(100ms);
    tasks_.push_back(invokeAndRecord(QStringLiteral("file_open_handler"), QStringLiteral("onFileDropped"),
                                     QVariantMap{{QStringLiteral("filepath"), QStringLiteral("not a file address")}}, &journal_));
    clock_.advance(400ms);
    // At 500 ms b.pdf opens and the drop's turn begins, going home and closing that page before
    // its address has been shown to be unusable.
    EXPECT_EQ(steps(), (QStringList{"backToHome", "open /d/b.pdf", "backToHome", "closed /d/b.pdf"}));
    clock_.advance(500ms);
    EXPECT_EQ(history(), QStringList{"/"});
    // If the failed drop had blocked the queue, this page would not open in its usual 500 ms.
    handOver(QStringLiteral("/d/c.pdf"));
    clock_.advance(500ms);
    EXPECT_EQ(history(), (QStringList{"/", "/d/c.pdf"}));
}

TEST(FileOpenHandler, HandsTheDroppedAddressToTheCallbackAndRefusesOtherMethods) {
    const channels::MethodChannel channel(QStringLiteral("file_open_handler"));
    FileOpenHandler::setOnFileDroppedCallback({});
    const QVariantMap dropped{{QStringLiteral("filepath"), QStringLiteral("file:///tmp/x%20y.note")}};
    EXPECT_TRUE(test::runTask(channel.invokeMethod(QStringLiteral("onFileDropped"), dropped)).isNull());

    QStringList received;
    FileOpenHandler::setOnFileDroppedCallback([&](const QString& address) { received << address; });
    EXPECT_TRUE(test::runTask(channel.invokeMethod(QStringLiteral("onFileDropped"), dropped)).isNull());
    // The address arrives still percent-encoded; turning "%20" into a space is the work of
    // localPathOfFileAddress().
    EXPECT_EQ(received, QStringList{QStringLiteral("file:///tmp/x%20y.note")});
    EXPECT_THROW(test::runTask(channel.invokeMethod(QStringLiteral("foo"))), channels::MethodNotImplementedError);
    // The callback refers to the local list, so it has to go before the test returns.
    FileOpenHandler::setOnFileDroppedCallback({});
}

TEST(LocalPathOfFileAddress, DecodesFileAddressesAndRefusesOtherText) {
    EXPECT_EQ(localPathOfFileAddress(QStringLiteral("file:///tmp/x%20y.note")), QStringLiteral("/tmp/x y.note"));
    EXPECT_THROW(localPathOfFileAddress(QStringLiteral("not a uri")), IwError);
    // A well-formed address is not enough: a scheme other than file is refused with the same error
    // as plain text.
    EXPECT_THROW(localPathOfFileAddress(QStringLiteral("https://example.org/a.note")), IwError);
}

}  // namespace
}  // namespace iw::shell
