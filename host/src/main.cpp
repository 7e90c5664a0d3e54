// The program's entry: the libraries' own log lines and the console lines routed to the
// application's log; the application object; for a main start, window 0 taken first (a
// running instance gets this start's arguments and this start ends with status 1); the
// window's plugins; the module's start with the arguments after the program path (as UTF-8
// texts), then the event loop until the program ends, and the module's end while the
// application object still lives.

#include "core/local_time_zone.h"
#include "core/log_sink.h"
#include "host_core/entry_arguments.h"
#include "host_core/library_logs.h"
#include "host_core/main_window_host.h"
#include "host_core/plugin_registration.h"
#include "host_core/screen_monitors.h"
#include "host_core/single_instance.h"
#include "inkwarden_tandro/guarded_application.h"
#include "lib_base/console_to_log.h"
#include "inkwarden_tandro/main_com.h"
#include "inkwarden_tandro/main_window_installer.h"
#include "multi_window/multi_window_host.h"
#include "plugin_registrar/plugin_registrar.h"
#include "tray/tray.h"

int main(int argc, char** argv) {
    iw::host::routeLibraryLogsToSink(argv[0]);
    iw::sendConsoleLinesToLog();
    iw::readLocalTimeZoneOnce();
    iw::shell::GuardedApplication application(argc, argv);
    const QStringList arguments = iw::host::entryArguments(argc, argv);
    const bool secondary = !arguments.isEmpty() && arguments.first() == QStringLiteral("multi_window");
    if (!secondary && iw::host::takeMainWindow(iw::host::handOverText(arguments)) == iw::host::InstanceStart::handedOver)
        return 1;
    // Pages come in with their route's transition (tests leave effects off for still frames).
    iw::shell::GuardedApplication::setEffectEnabled(Qt::UI_General, true);
    // The plugins answer their channels before the module's start-up calls them.
    iw::plugins::PluginEngine engine;
    iw::host::MainWindowHost mainWindow(std::make_shared<iw::host::ScreenMonitors>(),
                                        [] { return iw::tray::Tray::instance().showsIcon(); });
    if (secondary) {
        iw::host::RegisterSubWindowPlugins(engine);
    } else {
        iw::host::RegisterPlugins(engine);
        iw::multi_window::MultiWindowHost::instance().setHandOverHandler(
            [&mainWindow](const QString& text, std::function<void()> answer) { mainWindow.receive(text, std::move(answer)); });
        iw::shell::setMainWindowInstaller([&mainWindow](QMainWindow* window) { mainWindow.install(window); });
    }
    iw::logToSink(QStringLiteral("host: %1 plugins registered: %2")
                      .arg(engine.registrationNames().size())
                      .arg(engine.registrationNames().join(QStringLiteral(", "))),
                  iw::ALogMode::info);
    iw::shell::main_com(arguments);
    const int status = application.exec();
    iw::shell::endProcess();
    iw::multi_window::MultiWindowHost::instance().setHandOverHandler({});
    iw::shell::setMainWindowInstaller({});
    return status;
}
