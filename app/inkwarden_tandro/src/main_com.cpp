#include "inkwarden_tandro/main_com.h"

#include "app/quit_request.h"
#include "lib_base/alog.h"
#include "lib_base/database/database.h"
#include "lib_base/dependency_registry.h"
#include "lib_base/flavor.h"
#include "lib_base/guarded_context.h"
#include "lib_base/log_writer.h"
#include "plugin_note/common/isolate_utils.h"
#include "plugin_note/injection.h"
#include "startup_sequence.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThreadPool>

namespace iw::shell {
namespace {

constexpr int kReportedTraceLines = 8;
constexpr int kStartupFailureStatus = 1;

// The exit is queued, so the guarded context reports the error first and the flush takes that
// line too; a queued call also waits for the event loop when the failure comes before it runs.
QCoro::Task<> runSequence(StartupSequence& sequence, QStringList arguments, StartupFailure onFailure) {
    try {
        co_await sequence.run(std::move(arguments));
    } catch (...) {
        if (onFailure == StartupFailure::ExitProcess)
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [] {
                    LogWriter::instance().flush();
                    QCoreApplication::exit(kStartupFailureStatus);
                },
                Qt::QueuedConnection);
        throw;
    }
}

}  // namespace

void _reportError(const QString& error, const QStringList& trace) {
    ALog(QStringLiteral("runZonedGuarded uncaught error: ") + error + QLatin1Char('\n') +
             trace.mid(0, kReportedTraceLines).join(QLatin1Char('\n')),
         ALogMode::error);
}

void _mainPhase(const QString& phase) { ALog(QStringLiteral("main phase: ") + phase, ALogMode::info); }

void endProcess() {
    setQuitAction({});
    DependencyRegistry::instance().clear();
    note::injection::locator().clear();
    note::IsolateInstance::reset();
    db::Database::endAll();
    QThreadPool::globalInstance()->waitForDone();
    LogWriter::instance().flush();
}

void main_com(const QStringList& arguments) {
    setFlavor(Flavor::com);
    // A process that ends through exit() skips endProcess: the registries are then cleared as
    // the main thread ends, while the static objects their entries use still live.
    DependencyRegistry::instance().clearAtThreadEnd();
    note::injection::locator().clearAtThreadEnd();
    quitOnTerminationSignals();
    main(arguments, StartupServices::standard(), StartupFailure::ExitProcess);
}

void main(const QStringList& arguments, StartupServices services, StartupFailure onFailure) {
    setGuardedErrorReporter(&_reportError);
    // One sequence per process; it keeps the UI and its timers for the life of the program.
    static StartupSequence* sequence = nullptr;
    delete sequence;
    sequence = new StartupSequence(std::move(services));
    startDetached(runSequence(*sequence, arguments, onFailure));
}

}  // namespace iw::shell
