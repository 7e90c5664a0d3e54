#include "assistant/device_manager/device_database.h"
#include "assistant/device_manager/tablet_discovery.h"
#include "assistant/model/net/net_exception.h"
#include "assistant/ui/page/direct_transfer/direct_transfer_logic.h"
#include "assistant/ui/page/direct_transfer/upload_dialog.h"
#include "assistant/ui/page/input_ip/input_ip_logic.h"
#include "assistant/ui/page/input_ip/input_ip_page.h"
#include "assistant/ui/page/keyboard_link/keyboard_link_logic.h"
#include "assistant/ui/page/keyboard_link/keyboard_link_page.h"
#include "lib_base/ui/dialog_presenter.h"
#include "assistant/ui/page/tablet_link_routes.h"
#include "lib_base/interface_locale.h"
#include "lib_base/translation.h"
#include "page_fixture.h"
#include "tablet_link_fixture.h"
#include "test_support/raw_http_capture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace iw::assistant::test {
namespace {

using Answer = iw::test::FakeDiscoveryResponder::Answer;
using Script = iw::test::FakeTransferPeer::Script;
using direct_transfer::DirectTransferLogic;
using keyboard_link::KeyboardLinkLogic;

// One adapter with a private address whose "broadcast" is the fake tablet's loopback address.
class LoopbackAdapters final : public AdapterSource {
public:
    QCoro::Task<std::optional<std::vector<AdapterInfoEntity>>> getAdaptersInfo() override {
        AdapterInfoEntity adapter;
        adapter.ip = QStringLiteral("10.77.0.1");
        adapter.broadcast = QStringLiteral("127.0.0.1");
        co_return std::vector<AdapterInfoEntity>{adapter};
    }
};

DeviceEntity stored(const char* sn, std::optional<QString> token, const char* name) {
    DeviceEntity device;
    device.deviceName = QString::fromLatin1(name);
    device.address = QStringLiteral("127.0.0.1");
    device.port = 8100;
    device.sn = QString::fromLatin1(sn);
    device.token = std::move(token);
    return device;
}

QStringList storedSerials() {
    QStringList sns;
    for (const DeviceEntity& device : runTask(DeviceDatabase::provider().getDevices())) sns << device.sn.value_or(QString());
    return sns;
}

// Every label text under widget, without spaces.
QString shownText(QWidget* widget) {
    QStringList texts;
    for (QLabel* label : widget->findChildren<QLabel*>()) {
        if (label->isVisibleTo(widget)) texts << label->text();
    }
    for (QPushButton* button : widget->findChildren<QPushButton*>()) {
        if (button->isVisibleTo(widget)) texts << button->text();
    }
    return plain(texts.join(QLatin1Char('|')));
}

QString trText(const char* key, const QStringList& args = {}) {
    return plain(args.isEmpty() ? iw::tr(QString::fromLatin1(key)) : iw::trArgs(QString::fromLatin1(key), args));
}

class TabletPagesTest : public TabletLinkTest {
public:
    void SetUp() override {
        TabletLinkTest::SetUp();
        setInterfaceLocale(QLocale(QStringLiteral("en_US")));
        setAdapterSource(std::make_shared<LoopbackAdapters>());
        runTask(DeviceDatabase::provider().writeKey({}));
    }
    void TearDown() override {
        window.reset();
        DependencyRegistry::instance().remove<DirectTransferLogic>({}, RemoveMode::force);
        DependencyRegistry::instance().remove<KeyboardLinkLogic>({}, RemoveMode::force);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        setAdapterSource(nullptr);
        TabletLinkTest::TearDown();
    }

    // Opens the route's page in a window of the test's own, as the navigator would.
    QWidget* open(const QString& name, const QVariant& arguments = {}) {
        const routing::RouteSettings settings = routing::parseRoute(name, arguments);
        std::optional<routing::RouteEntry> entry = tabletLinkRoute(settings.path);
        EXPECT_TRUE(entry);
        if (entry->binding) entry->binding();
        window = std::make_unique<QWidget>();
        window->resize(480, 640);
        QWidget* page = entry->page(settings);
        page->setParent(window.get());
        page->resize(window->size());
        window->show();
        return page;
    }

    template <class Logic>
    void close() {
        DependencyRegistry::instance().remove<Logic>({}, RemoveMode::force);
        window.reset();
    }

    void store(std::vector<DeviceEntity> devices) { runTask(DeviceDatabase::provider().writeKey(std::move(devices))); }

    std::unique_ptr<QWidget> window;
    RecordedNavigation navigation;
};

TEST_F(TabletPagesTest, TransferPageListsPairedTabletsByWhetherTheyAnswer) {
    store({stored("SN1", QStringLiteral("t1"), "Answering"), stored("SN2", QStringLiteral("t2"), "Silent"),
           stored("SN3", std::nullopt, "Unpaired")});
    responder.answerWith({Answer{"Answering,SN1,12,a,b,c"}, Answer{"Newcomer,SN9,12,a,b,c"}});
    QWidget* page = open(QStringLiteral("/transfer"));
    auto logic = DependencyRegistry::instance().find<DirectTransferLogic>();
    ASSERT_TRUE(waitUntil([&] { return !logic->scanList().isEmpty() && logic->paired().size() == 2 && logic->paired()[0].online; }));
    EXPECT_EQ(storedSerials(), (QStringList{QStringLiteral("SN1"), QStringLiteral("SN2")}));
    EXPECT_FALSE(logic->paired()[1].online);
    EXPECT_EQ(logic->scanList().size(), 1);
    ASSERT_TRUE(waitUntil([&] { return !logic->searching(); }));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const QString shown = shownText(page);
    EXPECT_TRUE(shown.contains(trText("assistant_lan_transfer_device_connected"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(trText("assistant_lan_transfer_device_disconnect")));
    EXPECT_TRUE(shown.contains(QStringLiteral("Newcomer")));
    EXPECT_FALSE(shown.contains(QStringLiteral("Unpaired")));
    saveScreenshot(*window, QStringLiteral("tablet_transfer_page.png"));
}

TEST_F(TabletPagesTest, AFilePathIsSentWithoutThePickerAndThenTheSelectionIsEmpty) {
    tabletLinkPorts().transfer = peer.port();
    peer.setScript(Script{.respond = [](const QByteArray& got) -> std::optional<QByteArray> {
        if (!got.endsWith("\r\n\r\n\r\npdf")) return std::nullopt;
        return QByteArray("HTTP/1.1 200 OK\r\n");
    }});
    store({stored("SN1", QStringLiteral("t1"), "Tab")});
    const QString path = folder.filePath(QStringLiteral("note.pdf"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("pdf");
    file.close();
    QWidget* page = open(routing::routeWithQuery(QStringLiteral("/transfer"), {{QStringLiteral("filePath"), path}}));
    auto logic = DependencyRegistry::instance().find<DirectTransferLogic>();
    EXPECT_TRUE(shownText(page).contains(trText("file_explorer_multiple_files", {QStringLiteral("1")})));
    int picked = 0;
    logic->setFilePicker([&picked](QWidget*) -> QCoro::Task<QStringList> {
        ++picked;
        co_return QStringList{};
    });
    ASSERT_TRUE(waitUntil([&] { return logic->paired().size() == 1; }));
    runTask(logic->selectFile(logic->paired()[0].device, page));
    EXPECT_EQ(picked, 0);
    EXPECT_TRUE(peer.received().value(0).endsWith("pdf"));
    EXPECT_TRUE(logic->sharePaths().isEmpty());
    EXPECT_EQ(lastToastText(), trText("assistant_operate_succeed_hint", {iw::tr(QStringLiteral("assistant_lan_transfer_btn_send_file"))}));
    runTask(logic->selectFile(logic->paired()[0].device, page));
    EXPECT_EQ(picked, 1);
}

TEST_F(TabletPagesTest, ARefusalShowsItsMessageAndKeepsTheSelection) {
    tabletLinkPorts().transfer = peer.port();
    const QString busyFile = folder.filePath(QStringLiteral("busy.pdf"));
    const QString fineFile = folder.filePath(QStringLiteral("fine.pdf"));
    for (const QString& path : {busyFile, fineFile}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
    }
    // Each connection is answered, once its file has arrived, by the name it announced.
    peer.setScript(Script{.respond = [](const QByteArray& got) -> std::optional<QByteArray> {
        if (!got.endsWith("\r\n\r\n\r\nx")) return std::nullopt;
        return got.startsWith("name:busy") ? QByteArray("HTTP/1.1 503 Busy\r\n") : QByteArray("HTTP/1.1 200 OK\r\n");
    }});
    store({stored("SN1", QStringLiteral("t1"), "Tab")});
    QWidget* page = open(QStringLiteral("/transfer"), QStringList{busyFile, fineFile});
    auto logic = DependencyRegistry::instance().find<DirectTransferLogic>();
    ASSERT_TRUE(waitUntil([&] { return logic->paired().size() == 1; }));
    QCoro::Task<> sending = logic->selectFile(logic->paired()[0].device, page);
    direct_transfer::UploadDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        dialog = page->findChild<direct_transfer::UploadDialog*>();
        return dialog && dialog->refusal();
    }));
    EXPECT_EQ(*dialog->refusal(), UploadFileException(503).message());
    saveScreenshot(*dialog, QStringLiteral("tablet_upload_refusal.png"));
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("refusalConfirm")), Qt::LeftButton);
    runTask(std::move(sending));
    EXPECT_EQ(logic->sharePaths(), (QStringList{busyFile, fineFile}));
}

TEST_F(TabletPagesTest, DismissingTheUploadDialogStopsEveryUploadWithoutAToast) {
    tabletLinkPorts().transfer = peer.port();
    peer.setScript(Script{.respond = [](const QByteArray&) -> std::optional<QByteArray> { return std::nullopt; }});
    QStringList paths;
    for (const char* name : {"a.pdf", "b.pdf"}) {
        QFile file(folder.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
        paths << file.fileName();
    }
    store({stored("SN1", QStringLiteral("t1"), "Tab")});
    QWidget* page = open(QStringLiteral("/transfer"), paths);
    auto logic = DependencyRegistry::instance().find<DirectTransferLogic>();
    ASSERT_TRUE(waitUntil([&] { return logic->paired().size() == 1; }));
    const QString toastBefore = lastToastText();
    QCoro::Task<> sending = logic->selectFile(logic->paired()[0].device, page);
    ASSERT_TRUE(waitUntil([&] { return peer.received().size() == 2 && peer.received()[1].endsWith("x"); }));
    ui::closeDialog(page->findChild<direct_transfer::UploadDialog*>(), std::nullopt);
    runTask(std::move(sending));
    EXPECT_TRUE(waitUntil([&] { return peer.closedByPeer(0) && peer.closedByPeer(1); }));
    EXPECT_EQ(lastToastText(), toastBefore);
    EXPECT_EQ(logic->sharePaths(), paths);
}

class PairingPagesTest : public TabletPagesTest {
public:
    void SetUp() override {
        TabletPagesTest::SetUp();
        responder.answerWith({Answer{"NewTab,SN9,12,a,b,c"}});
    }
    // Opens the page, waits for the new tablet and taps it; the pairing dialog is up on return.
    template <class Logic>
    std::shared_ptr<Logic> startPairing(const QString& route, iw::test::RawHttpCapture& capture) {
        tabletLinkPorts().transfer = capture.port();
        QWidget* page = open(route);
        auto logic = DependencyRegistry::instance().find<Logic>();
        QWidget* row = nullptr;
        EXPECT_TRUE(waitUntil([&] { return (row = page->findChild<QWidget*>(QStringLiteral("found:SN9"))) != nullptr; }, std::chrono::seconds(15)));
        if (!row) return logic;
        QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_TRUE(waitUntil([&] { return logic->pairing().dialog() != nullptr; }));
        return logic;
    }
};

TEST_F(PairingPagesTest, AnAcceptedPairingStoresTheTokenOfItsRequest) {
    iw::test::RawHttpCapture capture("{code:200,msg:\"ok\"}");
    store({stored("SN1", QStringLiteral("t1"), "Old")});
    auto logic = startPairing<DirectTransferLogic>(QStringLiteral("/transfer"), capture);
    // The answer closes the dialog, whose closing sends the status-2 request.
    ASSERT_TRUE(waitUntil([&] { return capture.heads().size() == 2 && storedSerials().size() == 2; }));
    const std::vector<DeviceEntity> devices = runTask(DeviceDatabase::provider().getDevices());
    const QString token = capture.heads()[0].filter(QStringLiteral("pairing-token:")).value(0).mid(15);
    EXPECT_EQ(devices.back().sn, QStringLiteral("SN9"));
    EXPECT_EQ(devices.back().token, token);
    EXPECT_TRUE(capture.heads()[0].contains(QStringLiteral("devicename: Inkwarden%20Tandro")));
    EXPECT_TRUE(capture.heads()[1].contains(QStringLiteral("status: 2")));
    EXPECT_EQ(lastToastText(), trText("assistant_operate_succeed_hint", {iw::tr(QStringLiteral("assistant_lan_transfer_pair"))}));
    // Once paired the tablet leaves the list of tablets to pair.
    EXPECT_TRUE(waitUntil([&] { return logic->scanList().isEmpty(); }));
}

TEST_F(PairingPagesTest, ARefusalOrABadAnswerStoresNothing) {
    {
        iw::test::RawHttpCapture capture("{code:403,msg:\"no\"}");
        startPairing<DirectTransferLogic>(QStringLiteral("/transfer"), capture);
        ASSERT_TRUE(waitUntil([&] { return capture.heads().size() == 2; }));
        EXPECT_EQ(lastToastText(), trText("assistant_operate_failed_hint", {iw::tr(QStringLiteral("assistant_lan_transfer_pair"))}));
        EXPECT_TRUE(storedSerials().isEmpty());
        close<DirectTransferLogic>();
    }
    iw::test::RawHttpCapture capture("nocomma");
    auto logic = startPairing<DirectTransferLogic>(QStringLiteral("/transfer"), capture);
    ASSERT_TRUE(waitUntil([&] { return capture.heads().size() == 1; }));
    // The answer neither closes the dialog nor pairs; closing it sends the status-2 request, whose
    // answer (200 included) is only logged.
    QDialog* dialog = logic->pairing().dialog();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->isVisible());
    capture.setAnswerBody("{code:200,msg:\"ok\"}");
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("pairCancel")), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return capture.heads().size() == 2; }));
    EXPECT_TRUE(capture.heads()[1].contains(QStringLiteral("status: 2")));
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(storedSerials().isEmpty());
}

TEST_F(PairingPagesTest, KeyboardPairingReplacesTheLastDeviceAndLeavingForgetsIt) {
    iw::test::RawHttpCapture capture("{code:200,msg:\"ok\"}");
    store({stored("SN1", QStringLiteral("t1"), "First"), stored("SN2", QStringLiteral("t2"), "Second")});
    auto logic = startPairing<KeyboardLinkLogic>(QStringLiteral("/keyboardLink"), capture);
    ASSERT_TRUE(waitUntil([&] { return storedSerials() == QStringList{QStringLiteral("SN1"), QStringLiteral("SN9")}; }));
    ASSERT_TRUE(waitUntil([&] { return logic->paired().size() == 2; }));
    EXPECT_EQ(lastToastText(), trText("assistant_operate_succeed_hint", {iw::tr(QStringLiteral("assistant_keyboard_link_pair"))}));
    close<KeyboardLinkLogic>();
    EXPECT_TRUE(waitUntil([&] { return storedSerials() == QStringList{QStringLiteral("SN1")}; }));
}

TEST_F(PairingPagesTest, ATransferPairingSurvivesAKeyboardPageVisit) {
    iw::test::RawHttpCapture capture("{code:200,msg:\"ok\"}");
    startPairing<DirectTransferLogic>(QStringLiteral("/transfer"), capture);
    ASSERT_TRUE(waitUntil([&] { return storedSerials() == QStringList{QStringLiteral("SN9")}; }));
    close<DirectTransferLogic>();
    // The paired tablet answers the keyboard page's search from its own address.
    QWidget* page = open(QStringLiteral("/keyboardLink"));
    auto logic = DependencyRegistry::instance().find<KeyboardLinkLogic>();
    ASSERT_TRUE(waitUntil([&] { return logic->paired().size() == 1 && !logic->searching() && responder.requests().size() >= 2; },
                          std::chrono::seconds(15)));
    EXPECT_TRUE(logic->discovered().isEmpty());
    Q_UNUSED(page);
    close<KeyboardLinkLogic>();
    QCoreApplication::sendPostedEvents();
    const std::vector<DeviceEntity> devices = runTask(DeviceDatabase::provider().getDevices());
    ASSERT_EQ(devices.size(), 1U);
    EXPECT_TRUE(devices[0].token.has_value() && !devices[0].token->isEmpty());
}

TEST_F(TabletPagesTest, KeyboardLinkOpensTheKeyboardOnlyForAReachableTablet) {
    store({stored("SN1", QStringLiteral("t1"), "First"), stored("SN2", QStringLiteral("t2"), "Second")});
    QWidget* page = open(QStringLiteral("/keyboardLink"));
    auto logic = DependencyRegistry::instance().find<KeyboardLinkLogic>();
    ASSERT_TRUE(waitUntil([&] { return logic->paired().size() == 2 && !logic->searching(); }, std::chrono::seconds(15)));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    saveScreenshot(*window, QStringLiteral("tablet_keyboard_link_page.png"));

    // The first device's open button drives the last stored one.
    auto* open = page->findChild<QWidget*>(QStringLiteral("paired:SN1"))->findChild<QPushButton*>(QStringLiteral("open"));
    QTest::mouseClick(open, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !navigation.record.pagePushes.empty(); }));
    EXPECT_EQ(navigation.record.pagePushes.back().name, QStringLiteral("/keyboardState"));
    EXPECT_EQ(logic->targetIp, QStringLiteral("127.0.0.1"));

    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost, 0);
    tabletLinkPorts().transfer = closed.serverPort();
    closed.close();
    runTask(static_cast<keyboard_link::KeyboardLinkPage*>(page)->_openKeyboard());
    EXPECT_EQ(lastToastText(), trText("assistant_keyboard_link_hint_connect_device"));
    EXPECT_EQ(navigation.record.pagePushes.size(), 1U);
}

TEST_F(TabletPagesTest, TheManualAddressPageRejectsPublicAndMalformedAddresses) {
    for (const char* typed : {"172.15.0.1", "300.1.1.1"}) {
        navigation.record.closes.clear();
        QWidget* page = open(QStringLiteral("/inputIp"));
        auto* input = static_cast<InputIpPage*>(page);
        QTest::keyClicks(input->field(), QString::fromLatin1(typed));
        QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("pair")), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return !navigation.record.closes.empty(); })) << typed;
        EXPECT_EQ(navigation.record.closes.back().first, page);
        EXPECT_EQ(lastToastText(), plain(QStringLiteral("@ph please input a ip address")));
        window.reset();
    }
    EXPECT_TRUE(isDottedIpv4(QStringLiteral("192.168.0.7")));
    EXPECT_FALSE(isDottedIpv4(QStringLiteral("1.2.3")));
}

}  // namespace
}  // namespace iw::assistant::test
