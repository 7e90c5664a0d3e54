#include "host_core/entry_arguments.h"
#include "host_core/main_window_host.h"
#include "host_core/plugin_registration.h"

#include "method_channels/method_channel.h"
#include "test_support/run_task.h"

#include <QCoreApplication>
#include <QWidget>
#include <gtest/gtest.h>

namespace iw::host {
namespace {

class NoMonitors final : public MonitorProvider {
public:
    std::vector<Monitor> monitors() const override { return {}; }
};

TEST(EntryArgumentsTest, EachArgumentIsUtf8OrAnEmptyTextInItsPlace) {
    char program[] = "inkwarden_tandro";
    char note[] = "/n/\xc3\xa9t\xc3\xa9.note";
    char invalid[] = "/n/\xff\xfe.note";
    char last[] = "--last";
    char* argv[] = {program, note, invalid, last};
    EXPECT_EQ(entryArguments(4, argv), (QStringList{QStringLiteral("/n/été.note"), QString(), QStringLiteral("--last")}));
    EXPECT_TRUE(entryArguments(1, argv).isEmpty()) << "the program name is none of them";
}

TEST(EntryArgumentsTest, TheHandOverTextQuotesEachArgument) {
    const struct {
        QStringList arguments;
        QString text;
    } cases[] = {
        {{}, QString()},
        {{QStringLiteral("/n/a b.note")}, QStringLiteral("\"/n/a b.note\"")},
        {{QStringLiteral("/n/a.note"), QString(), QStringLiteral("é")}, QStringLiteral("\"/n/a.note\" \"\" \"é\"")},
        {{QStringLiteral("say \"hi\""), QStringLiteral("/n/b.pdf")}, QStringLiteral("\"/n/b.pdf\"")},
    };
    for (const auto& c : cases) EXPECT_EQ(handOverText(c.arguments), c.text) << c.arguments.join(QLatin1Char('|')).toStdString();
}

TEST(PluginRegistrationTest, TheMainWindowGets22PluginsAndASecondaryWindow13InTheirOrder) {
    plugins::PluginEngine main;
    RegisterPlugins(main);
    EXPECT_EQ(main.registrationNames(),
              (QStringList{"AutoUpdaterPluginCApi",        "CharsetConverterPluginCApi", "ConnectivityPluginCApi",
                           "CrashLoggerPluginCApi",        "MultiWindowPluginCApi",      "FileSelectorPluginCApi",
                           "FirebaseCorePluginCApi",       "ShelluiCalendarPluginCApi",  "EngineContextPluginCApi",
                           "NetworkAdaptersInfoPluginCApi", "NoteCommonLibPluginCApi",   "PermissionHandlerPluginCApi",
                           "PluginNotePluginCApi",         "PrintingPluginCApi",         "ScreenRetrieverPluginCApi",
                           "SharePluginCApi",              "DragAndDropPluginCApi",      "SyncOverlayPluginCApi",
                           "TrayManagerPluginCApi",        "UrlLauncherPluginCApi",      "WindowManagerPluginCApi",
                           "SingleInstancePluginCApi"}));
    EXPECT_FALSE(test::runTask(channels::MethodChannel(QStringLiteral("crash_logger")).invokeMethod(QStringLiteral("setCrashCallback"))).toBool());
    EXPECT_TRUE(test::runTask(channels::MethodChannel(QStringLiteral("sync_overlay")).invokeMethod(QStringLiteral("isSupported"))).toBool());

    plugins::PluginEngine secondary;
    RegisterSubWindowPlugins(secondary);
    EXPECT_EQ(secondary.registrationNames(),
              (QStringList{"CharsetConverterPluginCApi", "ConnectivityPluginCApi", "FileSelectorPluginCApi",
                           "ShelluiCalendarPluginCApi", "EngineContextPluginCApi", "NetworkAdaptersInfoPluginCApi",
                           "NoteCommonLibPluginCApi", "PermissionHandlerPluginCApi", "PluginNotePluginCApi",
                           "ScreenRetrieverPluginCApi", "SharePluginCApi", "DragAndDropPluginCApi",
                           "UrlLauncherPluginCApi"}));
}

TEST(MainWindowHostTest, AHandOverBeforeTheWindowWaitsForItThenShowsIt) {
    QStringList received;
    const channels::MethodChannel channel(QString::fromLatin1(kWindowChannel));
    channel.setMethodCallHandler([&](channels::MethodCall call) -> QCoro::Task<QVariant> {
        received << call.method + QLatin1Char(' ') + call.arguments.toString();
        co_return QVariant();
    });
    MainWindowHost host(std::make_shared<NoMonitors>(), [] { return true; });
    int answers = 0;
    host.receive(QStringLiteral("\"/n/a.note\""), [&] { ++answers; });
    EXPECT_TRUE(received.isEmpty());
    EXPECT_EQ(answers, 0) << "answered once dispatched";

    QWidget window;
    host.install(&window);
    EXPECT_EQ(window.geometry().size(), QSize(1280, 860)) << "the start placement";
    EXPECT_EQ(received, QStringList{QStringLiteral("receiveFilePath \"/n/a.note\"")});
    EXPECT_EQ(answers, 1);
    EXPECT_TRUE(window.isVisible());

    window.hide();
    host.receive(QString(), [&] { ++answers; });
    EXPECT_EQ(received.value(1), QStringLiteral("receiveFilePath "));
    EXPECT_EQ(answers, 2);
    EXPECT_TRUE(window.isVisible()) << "a hidden window is shown again";
    channel.setMethodCallHandler({});
}

}  // namespace
}  // namespace iw::host
