/*
 * Runs the keyboard page and its string client against a fake tablet that speaks datagrams and a
 * fake TCP peer that takes long clipboard texts. The page fixture installs a fake clock, points
 * the shared link ports at the fakes, opens the page and waits for its first datagram; the network
 * fixture adds a connectivity source the test can switch. Delays run on the fake clock while
 * sockets work in real time, so a test moves the clock or sends a datagram, then waits for a
 * condition and compares what the fakes received.
 */
#include "assistant/ui/page/keyboard_link/constant.h"
#include "assistant/ui/page/keyboard_link/keyboard_link_logic.h"
#include "assistant/ui/page/keyboard_link/keyboard_platform.h"
#include "assistant/ui/page/keyboard_link/keyboard_state_logic.h"
#include "assistant/ui/page/keyboard_link/keyboard_state_page.h"
#include "assistant/model/net/tcp_connect.h"
#include "assistant/model/net/transfer_provider.h"
#include "assistant/ui/page/keyboard_link/tcp_string_client.h"
#include "lib_base/interface_locale.h"
#include "lib_base/translation.h"
#include "page_fixture.h"
#include "tablet_link_fixture.h"
#include "lib_base/ui/message_dialog.h"
#include "test_support/fake_clock.h"
#include "test_support/log_tail.h"
#include "window_manager/window_manager.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QSet>
#include <QTest>

namespace iw::assistant::test {
namespace {

using namespace keyboard_link;
using Script = iw::test::FakeTransferPeer::Script;

// The numbers depend on each other: codes 3 to 279 are 277 values, the gaps listed below are 8 +
// 25 + 3 + 8 = 44, and 277 - 44 = 233, the size of the logical map. So no logical code can lie
// outside that range either.
TEST(KeyMaps, HoldEveryCodeOnceAndLeaveExactlyTheKnownGaps) {
    EXPECT_EQ(kLogicalKeyToAndroid().size(), 233);
    EXPECT_EQ(kPhysicalKeyToAndroid().size(), 182);
    // The map could hold one code under two keys. The list keeps such repeats and the set drops
    // them, so equal sizes prove that no code appears twice.
    const QList<int> logicalCodes = kLogicalKeyToAndroid().values();
    const QSet<int> logical(logicalCodes.cbegin(), logicalCodes.cend());
    const QList<int> physicalCodes = kPhysicalKeyToAndroid().values();
    const QSet<int> physical(physicalCodes.cbegin(), physicalCodes.cend());
    EXPECT_EQ(logical.size(), 233);
    EXPECT_EQ(physical.size(), 182);
    EXPECT_TRUE(logical.contains(physical));
    EXPECT_EQ(kLogicalKeyToAndroid().value(QStringLiteral("a")), kPhysicalKeyToAndroid().value(QStringLiteral("KeyA")));
    QSet<int> gaps;
    for (int code : {78, 94, 101, 171, 210, 227, 228, 276}) gaps << code;
    for (int code = 230; code <= 254; ++code) gaps << code;
    for (int code = 256; code <= 258; ++code) gaps << code;
    for (int code = 264; code <= 271; ++code) gaps << code;
    QSet<int> missing;
    for (int code = 3; code <= 279; ++code) {
        if (!logical.contains(code)) missing << code;
    }
    EXPECT_EQ(missing, gaps);
}

TEST(KeyMaps, PositionsOfX11KeyCodes) {
    // X11 key codes are the Linux input codes plus 8: the 2 key is 3 there and 11 here, left Shift
    // is 42 and 50, A is 30 and 38.
    EXPECT_EQ(physicalKeyOfX11(11), QStringLiteral("Digit2"));
    EXPECT_EQ(physicalKeyOfX11(50), QStringLiteral("ShiftLeft"));
    EXPECT_EQ(physicalKeyOfX11(38), QStringLiteral("KeyA"));
    // The middle field is the Android code plus an offset for the direction: 16384 + 59 = 16443
    // for a press, 32768 + 59 = 32827 for a release. The last field is the meta state passed in.
    EXPECT_EQ(keyMessage(59, true, 1), QByteArray("KEY_DOWN_EVENT|16443|1"));
    EXPECT_EQ(keyMessage(59, false, 1), QByteArray("KEY_UP_EVENT|32827|1"));
}

TEST(KeyboardLinkName, IsTheUserFolderOfTheDocumentsPath) {
    const KeyboardLinkLogic logic([] { return QStringLiteral("/home/José/Documents"); });
    EXPECT_EQ(logic._getUsername(), QStringLiteral("José"));
    EXPECT_EQ(transfer_provider::encodeUriComponent(logic._getUsername()), QStringLiteral("Jos%C3%A9"));
    // The root has no user folder to take a name from, so the fixed fallback is returned.
    const KeyboardLinkLogic bare([] { return QStringLiteral("/"); });
    EXPECT_EQ(bare._getUsername(), QStringLiteral("Inkwarden Tandro"));
}

class TcpStringTest : public TabletLinkTest {
public:
    void SetUp() override {
        TabletLinkTest::SetUp();
        tabletLinkPorts().clipboard = peer.port();
    }
    void TearDown() override {
        setClock(nullptr);
        TabletLinkTest::TearDown();
    }
};

TEST_F(TcpStringTest, SendsALongTextInChunksWithProgress) {
    const QString text(20000, QLatin1Char('z'));
    std::vector<std::pair<qint64, qint64>> progress;
    peer.setScript(Script{.respond = [](const QByteArray&) -> std::optional<QByteArray> { return std::nullopt; }});
    EXPECT_TRUE(runTask(TcpStringClient::sendString(QStringLiteral("127.0.0.1"), text,
                                                    [&](qint64 sent, qint64 total) { progress.emplace_back(sent, total); })));
    // The header is 17 bytes, so the total is 20017 and the three reports are 8209, 16401 and
    // 20017. The closing newline is left out of the progress, though the peer receives it as byte
    // 20018.
    const qint64 header = QByteArray("TCP_STRING|20000|").size();
    EXPECT_EQ(progress, (std::vector<std::pair<qint64, qint64>>{
                            {header + 8192, header + 20000}, {header + 16384, header + 20000}, {header + 20000, header + 20000}}));
    // The send can finish before the peer has read it all, so the full length is awaited before
    // the content is compared.
    ASSERT_TRUE(waitUntil([&] { return peer.received().value(0).size() == header + 20001; }));
    EXPECT_EQ(peer.received()[0], "TCP_STRING|20000|" + text.toUtf8() + "\n");
    EXPECT_FALSE(runTask(TcpStringClient::sendString(QStringLiteral("127.0.0.1"), QString(), {})));
    EXPECT_TRUE(runTask(TcpStringClient::checkConnection(QStringLiteral("127.0.0.1"))));
}

TEST_F(TcpStringTest, ARefusingPeerGetsThreeAttemptsTwoSecondsApart) {
    iw::test::FakeClock clock;
    clock.install();
    // Listening on port 0 gets a free port from the system, and closing the server leaves a port
    // that refuses connections. The number must be read before close(), since a server that isn't
    // listening reports port 0.
    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost, 0);
    tabletLinkPorts().clipboard = closed.serverPort();
    closed.close();
    std::vector<TimePoint> attempts;
    // Notes the fake time of the attempt and then connects for real, so the refusal comes from the
    // system.
    setTcpConnectStarter([&](QTcpSocket& socket, const QString& host, quint16 port) {
        attempts.push_back(clock.now());
        socket.connectToHost(host, port);
    });
    std::optional<bool> sent;
    // The result pointer is a parameter because parameters are copied into the coroutine frame,
    // while a capture would stay in the lambda object.
    auto run = [](std::optional<bool>* result) -> QCoro::Task<> {
        *result = co_await TcpStringClient::sendString(QStringLiteral("127.0.0.1"), QStringLiteral("text"), {});
    };
    QCoro::Task<> running = run(&sent);
    // Time moves in small steps while the client waits on the clock.
    for (int step = 0; step < 100 && !sent; ++step) {
        // The refusal arrives in real time but the pause runs on the fake clock, so time moves
        // only once a timer is armed. The loop allows 100 steps of 100 ms, 10 s in total, against
        // the 4 s that two pauses take.
        ASSERT_TRUE(waitUntil([&] { return clock.activeTimerCount() > 0 || sent.has_value(); }));
        if (!sent) clock.advance(std::chrono::milliseconds(100));
    }
    // The starter refers to locals of this test, so it is taken out before they go.
    setTcpConnectStarter({});
    ASSERT_TRUE(sent.has_value());
    EXPECT_FALSE(*sent);
    ASSERT_EQ(attempts.size(), 3U);
    EXPECT_GE(attempts[1] - attempts[0], std::chrono::seconds(2));
    EXPECT_GE(attempts[2] - attempts[1], std::chrono::seconds(2));
    EXPECT_FALSE(runTask(TcpStringClient::checkConnection(QStringLiteral("127.0.0.1"))));
}

// The keyboard page against the fake tablet on the fake clock.
class KeyboardPageTest : public TabletLinkTest {
public:
    // Order matters: the clock, the ports and the target address are set before the page exists,
    // because opening it already sends a datagram. Waiting for that one gives the tests a known
    // start.
    void SetUp() override {
        TabletLinkTest::SetUp();
        setInterfaceLocale(QLocale(QStringLiteral("en_US")));
        clock.install();
        tabletLinkPorts().keyboard = tablet.port();
        tabletLinkPorts().clipboard = peer.port();
        QGuiApplication::clipboard()->setText(QString());
        keyboardLinkLogic()->targetIp = QStringLiteral("127.0.0.1");
        keyboardStateBinding();
        logic = DependencyRegistry::instance().find<KeyboardStateLogic>();
        window = std::make_unique<QWidget>();
        window->resize(480, 640);
        page = new KeyboardStatePage(window.get());
        page->resize(window->size());
        window->show();
        EXPECT_TRUE(waitUntil([&] { return tablet.received().size() == 1; }));
    }
    // Goes from the user to the used: the window with its page, the reference to the logic, then
    // the registered logics. Objects waiting for deferred deletion are removed explicitly, while
    // the fake clock is still installed.
    void TearDown() override {
        window.reset();
        logic.reset();
        DependencyRegistry::instance().remove<KeyboardStateLogic>({}, RemoveMode::force);
        DependencyRegistry::instance().remove<KeyboardLinkLogic>({}, RemoveMode::force);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        setClock(nullptr);
        TabletLinkTest::TearDown();
    }
    // Sends the tablet's datagram and waits until the page has handled it.
    void fromTablet(const QByteArray& payload) {
        // Counted before sending, so quick handling can't be missed. The wait is for the handling,
        // not the arrival, so callers can check the state straight after.
        const qint64 before = logic->client().handledCount();
        tablet.send(payload);
        EXPECT_TRUE(waitUntil([&] { return logic->client().handledCount() > before; })) << payload.constData();
    }
    // Datagrams the page sent since the last look.
    QList<QByteArray> sentSince(qsizetype& seen) {
        // One snapshot serves both the result and the new mark, so a datagram arriving meanwhile
        // is left for the next call. With seen at 1 and three received, the last two come back.
        const QList<QByteArray> all = tablet.received();
        QList<QByteArray> fresh = all.mid(seen);
        seen = all.size();
        return fresh;
    }
    // The constructor with native fields is used because the scan code carries the X11 key code,
    // which gives the key's position. sendEvent() delivers at once and needs no keyboard focus.
    void key(QEvent::Type type, int qtKey, Qt::KeyboardModifiers modifiers, quint32 scanCode, const QString& text = {}) {
        QKeyEvent event(type, qtKey, modifiers, scanCode, 0, 0, text);
        QCoreApplication::sendEvent(page, &event);
    }
    void activate() {
        fromTablet("keyboard_visible");
        fromTablet("HeartBeat");
        ASSERT_TRUE(logic->sharingActive());
    }

    iw::test::FakeClock clock;
    iw::test::FakeKeyboardPeer tablet;
    std::shared_ptr<KeyboardStateLogic> logic;
    std::unique_ptr<QWidget> window;
    // Owned by the window as its Qt child, so this pointer is dead after window.reset().
    KeyboardStatePage* page = nullptr;

};

TEST_F(KeyboardPageTest, OpensThenFollowsTheTabletsKeyboardTheLinkAndTheFocus) {
    qsizetype seen = 0;
    EXPECT_EQ(sentSince(seen), QList<QByteArray>{"OPEN|49152|0"});
    saveScreenshot(*window, QStringLiteral("tablet_keyboard_suspended.png"));
    activate();
    QCoreApplication::sendPostedEvents();
    saveScreenshot(*window, QStringLiteral("tablet_keyboard_active.png"));
    EXPECT_TRUE(waitUntil([&] { return tablet.received().size() >= 3; }));
    EXPECT_EQ(tablet.received().last(), QByteArray("OPEN|49152|0"));
    logic->setWindowFocused(false);
    EXPECT_TRUE(waitUntil([&] { return tablet.received().last() == QByteArray("CLOSE|49152|0"); }));
    EXPECT_FALSE(logic->sharingActive());
    logic->setWindowFocused(true);
    EXPECT_TRUE(logic->sharingActive());

    // "HeartBeat " is no heartbeat; 20 s after the last real one the link counts as lost.
    clock.advance(std::chrono::seconds(10));
    fromTablet("HeartBeat ");
    // That makes 19 s since the real heartbeat, and the next step makes 20. Had the padded message
    // counted, only 10 s would have passed by then and the link would still be up.
    clock.advance(std::chrono::seconds(9));
    EXPECT_TRUE(logic->sharingActive());
    clock.advance(std::chrono::seconds(1));
    EXPECT_FALSE(logic->sharingActive());
    EXPECT_EQ(page->findChild<QLabel*>(QStringLiteral("stateText"))->text(), iw::tr(QStringLiteral("assistant_keyboard_link_suspend")));
}

TEST_F(KeyboardPageTest, KeysTravelAsAndroidCodesWithTheMetaState) {
    activate();
    qsizetype seen = tablet.received().size();
    // As X11 reports them: the state before the event, which Qt turns for the modifier key itself.
    key(QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier, 50);
    key(QEvent::KeyRelease, Qt::Key_Shift, Qt::ShiftModifier, 50);
    // Pressing and releasing Caps Lock turns the lock on. The letters after it carry 1048576,
    // Android's Caps Lock bit, although their events hold no modifier.
    key(QEvent::KeyPress, Qt::Key_CapsLock, Qt::NoModifier, 66);
    key(QEvent::KeyRelease, Qt::Key_CapsLock, Qt::NoModifier, 66);
    key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, 38, QStringLiteral("A"));
    key(QEvent::KeyPress, Qt::Key_Eacute, Qt::NoModifier, 11, QStringLiteral("é"));
    ASSERT_TRUE(waitUntil([&] { return tablet.received().size() >= seen + 6; }));
    const QList<QByteArray> sent = sentSince(seen);
    EXPECT_EQ(sent[0], QByteArray("KEY_DOWN_EVENT|16443|1"));
    EXPECT_EQ(sent[1], QByteArray("KEY_UP_EVENT|32827|1"));
    // 16413 is 16384 + 29, Android's code for A.
    EXPECT_EQ(sent[4], QByteArray("KEY_DOWN_EVENT|16413|1048576"));
    EXPECT_EQ(sent[5], QByteArray("KEY_DOWN_EVENT|16393|1048576"));  // Digit2's position: code 9
}

TEST_F(KeyboardPageTest, ClipboardTextsGoByDatagramOrOverTcp) {
    qsizetype seen = tablet.received().size();
    peer.setScript(Script{.respond = [](const QByteArray&) -> std::optional<QByteArray> { return std::nullopt; }});
    // Both sides of the limit are tested: 1000 characters still go as a datagram, 1001 go over TCP
    // if the peer can be reached.
    const QString short1000(1000, QLatin1Char('s'));
    QGuiApplication::clipboard()->setText(short1000);
    clock.advance(std::chrono::seconds(1));
    ASSERT_TRUE(waitUntil([&] { return tablet.received().size() > seen; }));
    EXPECT_EQ(sentSince(seen), QList<QByteArray>{short1000.toUtf8()});

    const QString long1001(1001, QLatin1Char('l'));
    QGuiApplication::clipboard()->setText(long1001);
    clock.advance(std::chrono::seconds(1));
    // The probe's connection, then the text's.
    ASSERT_TRUE(waitUntil([&] { return peer.received().size() == 2 && peer.received()[1].endsWith("\n"); }));
    EXPECT_EQ(peer.received()[1], "TCP_STRING|1001|" + long1001.toUtf8() + "\n");

    // No TCP port: the long text goes as one datagram.
    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost, 0);
    tabletLinkPorts().clipboard = closed.serverPort();
    closed.close();
    const QString other(1001, QLatin1Char('o'));
    QGuiApplication::clipboard()->setText(other);
    clock.advance(std::chrono::seconds(1));
    ASSERT_TRUE(waitUntil([&] { return tablet.received().size() > seen; }));
    // The mark has not moved since the first text, so an exact match also shows that the text sent
    // over TCP did not go out as a datagram too.
    EXPECT_EQ(sentSince(seen), QList<QByteArray>{other.toUtf8()});
}

TEST_F(KeyboardPageTest, TheTabletsClipboardComesInlineOrFetched) {
    // Answers just the exact fetch request. The reply starts with two stray bytes and its length 3
    // covers a|b, so the reader has to find the marker first and must not cut the text at its bar.
    peer.setScript(Script{.closeAfterAnswer = true, .respond = [](const QByteArray& got) -> std::optional<QByteArray> {
                              if (got != "CLIP_TCP_FETCH\n") return std::nullopt;
                              return QByteArray("xxCLIP_TCP_CONTENT|3|a|b");
                          }});
    // The announced 5 differs from the 3 characters fetched, and the text must still arrive.
    fromTablet("CLIP_TCP_NOTIFY|5");
    ASSERT_TRUE(waitUntil([&] { return QGuiApplication::clipboard()->text() == QStringLiteral("a|b"); }));
    qsizetype seen = tablet.received().size();
    clock.advance(std::chrono::seconds(1));
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(sentSince(seen).isEmpty());  // no echo of the tablet's own text

    fromTablet("CLIP|");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString());
    EXPECT_EQ(logic->state().lastClipboardText, QString());
}

TEST_F(KeyboardPageTest, BackAsksFirstAndHoldsSharingOffUntilTheDialogCloses) {
    RecordedNavigation navigation;
    activate();
    // The answer is false at once, before the user has decided; a confirmed exit comes later as a
    // recorded close.
    EXPECT_FALSE(page->allowPop());
    ui::MessageDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        dialog = page->findChild<ui::MessageDialog*>(QStringLiteral("keyboardExitDialog"));
        return dialog && dialog->isVisible();
    }));
    EXPECT_EQ(dialog->titleLabel()->text(), iw::tr(QStringLiteral("assistant_keyboard_link_exit_page")));
    EXPECT_FALSE(logic->sharingActive());
    // The tablet hides and shows its keyboard again: the dialog still holds sharing off.
    fromTablet("keyboard_hide");
    fromTablet("keyboard_visible");
    EXPECT_FALSE(logic->sharingActive());
    EXPECT_EQ(page->findChild<QLabel*>(QStringLiteral("stateText"))->text(), iw::tr(QStringLiteral("assistant_keyboard_link_suspend")));
    saveScreenshot(*dialog, QStringLiteral("tablet_keyboard_exit_dialog.png"));
    EXPECT_FALSE(page->allowPop()) << "a second request while asking opens no second dialog";
    EXPECT_EQ(page->findChildren<ui::MessageDialog*>().size(), 1);

    static_cast<QAbstractButton*>(dialog->cancelButton())->click();
    // Sharing returns once the dialog has closed, without a new message from the tablet.
    ASSERT_TRUE(waitUntil([&] { return logic->sharingActive(); }));
    EXPECT_TRUE(navigation.record.closes.empty());

    // Dismissed with Esc, the page stays too; confirmed, it leaves.
    page->allowPop();
    ASSERT_TRUE(waitUntil([&] { return (dialog = page->findChild<ui::MessageDialog*>(QStringLiteral("keyboardExitDialog"))); }));
    QTest::keyClick(dialog, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return logic->sharingActive(); }));
    EXPECT_TRUE(navigation.record.closes.empty());
    page->allowPop();
    ASSERT_TRUE(waitUntil([&] { return (dialog = page->findChild<ui::MessageDialog*>(QStringLiteral("keyboardExitDialog"))); }));
    static_cast<QAbstractButton*>(dialog->confirmButton())->click();
    ASSERT_TRUE(waitUntil([&] { return !navigation.record.closes.empty(); }));
    EXPECT_EQ(navigation.record.closes.front().first, page);
}

TEST_F(KeyboardPageTest, TheWindowsEventsMoveItsFocusAndTheLinkIsLogged2sAfterTheBind) {
    // Opened before the clock moves: the page was bound in SetUp, but its log line is due after 2
    // s of fake time.
    iw::test::LogTail log;
    wm::WindowManager& manager = wm::WindowManager::instance();
    manager.attach(window.get());
    activate();
    manager.minimize();
    EXPECT_FALSE(logic->sharingActive());
    EXPECT_TRUE(waitUntil([&] { return tablet.received().last() == QByteArray("CLOSE|49152|0"); }));
    manager.restore();
    EXPECT_TRUE(logic->sharingActive());
    emit manager.blurred();
    EXPECT_FALSE(logic->sharingActive());
    emit manager.focused();
    EXPECT_TRUE(logic->sharingActive());
    emit manager.blurred();
    window->showMaximized();
    EXPECT_TRUE(logic->sharingActive());
    EXPECT_TRUE(waitUntil([&] { return tablet.received().last() == QByteArray("OPEN|49152|0"); }));
    // The manager is a shared instance that outlives this test, so it lets go of the window before
    // TearDown deletes it.
    manager.attach(nullptr);

    clock.advance(std::chrono::seconds(2));
    // This shorter pattern would match a failed start too, so one match for both means a single
    // start that succeeded.
    EXPECT_EQ(log.matching(QStringLiteral("KeyboardClient start() ")).size(), 1);
    EXPECT_EQ(log.matching(QStringLiteral("KeyboardClient start() true")).size(), 1);
}

// A connectivity source the test moves.
class SteppedConnectivity final : public ConnectivitySource {
public:
    QString current() const override { return kind; }
    // Stores the value before the signal, so a listener that calls current() gets the new kind.
    void move(const QString& to) {
        kind = to;
        emit changed(to);
    }
    QString kind = QStringLiteral("ethernet");
};

class KeyboardNetworkTest : public KeyboardPageTest {
public:
    // The source is swapped before the base fixture builds the page, which would otherwise start
    // on the original one.
    void SetUp() override {
        original = keyboardPlatform().connectivity;
        keyboardPlatform().connectivity = network;
        KeyboardPageTest::SetUp();
    }
    // The original source returns after the page and its logic are gone.
    void TearDown() override {
        KeyboardPageTest::TearDown();
        keyboardPlatform().connectivity = original;
    }
    std::shared_ptr<SteppedConnectivity> network = std::make_shared<SteppedConnectivity>();
    std::shared_ptr<ConnectivitySource> original;
};

TEST_F(KeyboardNetworkTest, ANetworkBackFromNoneRestartsTheClientOnANewPort) {
    activate();
    const quint16 firstPort = tablet.pcPort();
    network->move(QStringLiteral("none"));
    EXPECT_FALSE(logic->state().connected());
    EXPECT_FALSE(logic->sharingActive());
    const qsizetype before = tablet.received().size();
    network->move(QStringLiteral("wifi"));
    // The new socket tells the tablet at once, so it learns the new port.
    ASSERT_TRUE(waitUntil([&] { return tablet.received().size() > before && tablet.pcPort() != firstPort; }));
    EXPECT_EQ(tablet.received().last(), QByteArray("OPEN|49152|0"));
    // No new heartbeat or keyboard message was sent, so what the tablet said earlier must survive
    // the restart.
    EXPECT_TRUE(logic->sharingActive());
}

}  // namespace
}  // namespace iw::assistant::test
