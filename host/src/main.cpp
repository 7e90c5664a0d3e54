// The program's entry: the application object, the module's start with the arguments after the
// program path (as UTF-8 texts), then the event loop until the program ends,
// and the module's end while the application object still lives.

#include "inkwarden_tandro/guarded_application.h"
#include "inkwarden_tandro/main_com.h"

#include <crash_plugin/crash_plugin.h>
#include <netcards_plugin/netcards_plugin.h>

int main(int argc, char** argv) {
    iw::shell::GuardedApplication application(argc, argv);
    // Pages come in with their route's transition (tests leave effects off for still frames).
    iw::shell::GuardedApplication::setEffectEnabled(Qt::UI_General, true);
    QStringList arguments;
    for (int i = 1; i < argc; ++i) arguments << QString::fromUtf8(argv[i]);
    // The plugins answer their channels before the module's start-up calls them.
    iw::plugins::registerCrashPlugin();
    iw::plugins::registerNetcardsPlugin();
    iw::shell::main_com(arguments);
    const int status = application.exec();
    iw::shell::endProcess();
    return status;
}
