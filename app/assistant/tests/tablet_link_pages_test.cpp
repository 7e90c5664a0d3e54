#include "assistant/device_manager/device_database.h"
#include "assistant/device_manager/tablet_discovery.h"
#include "assistant/model/net/net_exception.h"
#include "assistant/ui/page/direct_transfer/direct_transfer_logic.h"
#include "assistant/ui/page/direct_transfer/upload_dialog.h"
#include "assistant/ui/page/input_ip/input_ip_logic.h"
#include "assistant/ui/page/input_ip/input_ip_page.h"
#include "assistant/ui/page/keyboard_link/keyboard_link_logic.h"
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

}  // namespace
}  // namespace iw::assistant::test
