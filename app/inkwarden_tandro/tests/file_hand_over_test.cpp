#include "channel/file_open_handler.h"
#include "channel/window_channel_handler.h"

#include "lib_base/file_open_service_factory.h"
#include "method_channels/method_channel.h"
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
        co_return;
    }

private:
    QStringList* journal_;
};

QCoro::Task<> invokeAndRecord(QString channel, QString method, QVariant argument, QStringList* journal) {
    const QVariant answer = co_await channels::MethodChannel(channel).invokeMethod(method, argument);
    *journal << (answer.isNull() ? QStringLiteral("answered none") : QStringLiteral("answered a value"));
}

class WindowChannelTest : public ::testing::Test {
protected:
    WindowChannelTest() {
        clock_.install();
        FileOpenServiceFactory::instance().registerCallback(QStringLiteral("backToHome"),
                                                            [this] { journal_ << QStringLiteral("backToHome"); });
        WindowChannelHandler(std::make_shared<RecordingOpener>(&journal_)).install();
    }
    ~WindowChannelTest() override {
        channels::MethodChannel(QStringLiteral("com.inkwarden/window")).setMethodCallHandler({});
        FileOpenServiceFactory::instance().registerCallback(QStringLiteral("backToHome"), [] {});
        setClock(nullptr);
    }

    void send(const QString& method, const QVariant& argument) {
        tasks_.push_back(invokeAndRecord(QStringLiteral("com.inkwarden/window"), method, argument, &journal_));
        QCoreApplication::processEvents();
    }

    test::FakeClock clock_;
    QStringList journal_;
    std::vector<QCoro::Task<>> tasks_;
};

TEST(FirstQuotedPath, TakesTheTextBetweenTheFirstPairOfQuotes) {
    EXPECT_EQ(firstQuotedPath(QStringLiteral("\"/tmp/a.note\" \"/tmp/b.pdf\"")), QStringLiteral("/tmp/a.note"));
    EXPECT_EQ(firstQuotedPath(QStringLiteral("\"\"")), QString());
    EXPECT_EQ(firstQuotedPath(QStringLiteral("/tmp/a.note")), std::nullopt);
    EXPECT_EQ(firstQuotedPath(QStringLiteral("\"/tmp/a.note")), std::nullopt);
}

TEST_F(WindowChannelTest, GoesHomeThenOpensTheFirstQuotedPathHalfASecondLater) {
    send(QStringLiteral("receiveFilePath"), QStringLiteral("\"/tmp/a.note\" \"/tmp/b.pdf\""));
    EXPECT_EQ(journal_, QStringList{QStringLiteral("backToHome")});
    clock_.advance(499ms);
    EXPECT_EQ(journal_, QStringList{QStringLiteral("backToHome")});
    clock_.advance(1ms);
    EXPECT_EQ(journal_, (QStringList{QStringLiteral("backToHome"), QStringLiteral("open /tmp/a.note"),
                                     QStringLiteral("answered none")}));
}

TEST_F(WindowChannelTest, IgnoresCallsWithoutAQuotedTextPath) {
    send(QStringLiteral("receiveFilePath"), QStringLiteral("/tmp/a.note"));
    send(QStringLiteral("receiveFilePath"), 42);
    send(QStringLiteral("foo"), QStringLiteral("\"/tmp/a.note\""));
    clock_.advance(1s);
    EXPECT_EQ(journal_, (QStringList{QStringLiteral("answered none"), QStringLiteral("answered none"),
                                     QStringLiteral("answered none")}));
}

TEST_F(WindowChannelTest, EmptyQuotesOpenTheEmptyPathAndTwoHandOversOpenInArrivalOrder) {
    send(QStringLiteral("receiveFilePath"), QStringLiteral("\"\""));
    clock_.advance(100ms);
    send(QStringLiteral("receiveFilePath"), QStringLiteral("\"/tmp/b.pdf\""));
    clock_.advance(1s);
    EXPECT_EQ(journal_, (QStringList{QStringLiteral("backToHome"), QStringLiteral("open "), QStringLiteral("answered none"),
                                     QStringLiteral("backToHome"), QStringLiteral("open /tmp/b.pdf"),
                                     QStringLiteral("answered none")}));
}

TEST(FileOpenHandler, HandsTheDroppedAddressToTheCallbackAndRefusesOtherMethods) {
    const channels::MethodChannel channel(QStringLiteral("file_open_handler"));
    FileOpenHandler::setOnFileDroppedCallback({});
    const QVariantMap dropped{{QStringLiteral("filepath"), QStringLiteral("file:///tmp/x%20y.note")}};
    EXPECT_TRUE(test::runTask(channel.invokeMethod(QStringLiteral("onFileDropped"), dropped)).isNull());

    QStringList received;
    FileOpenHandler::setOnFileDroppedCallback([&](const QString& address) { received << address; });
    EXPECT_TRUE(test::runTask(channel.invokeMethod(QStringLiteral("onFileDropped"), dropped)).isNull());
    EXPECT_EQ(received, QStringList{QStringLiteral("file:///tmp/x%20y.note")});
    EXPECT_THROW(test::runTask(channel.invokeMethod(QStringLiteral("foo"))), channels::MethodNotImplementedError);
    FileOpenHandler::setOnFileDroppedCallback({});
}

TEST(LocalPathOfFileAddress, DecodesFileAddressesAndRefusesOtherText) {
    EXPECT_EQ(localPathOfFileAddress(QStringLiteral("file:///tmp/x%20y.note")), QStringLiteral("/tmp/x y.note"));
    EXPECT_THROW(localPathOfFileAddress(QStringLiteral("not a uri")), IwError);
    EXPECT_THROW(localPathOfFileAddress(QStringLiteral("https://example.org/a.note")), IwError);
}

}  // namespace
}  // namespace iw::shell
