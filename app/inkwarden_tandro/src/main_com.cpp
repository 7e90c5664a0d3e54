#include "inkwarden_tandro/main_com.h"

#include "lib_base/alog.h"
#include "lib_base/flavor.h"
#include "lib_base/guarded_context.h"
#include "startup_sequence.h"

namespace iw::shell {
namespace {

constexpr int kReportedTraceLines = 8;

}  // namespace

void _reportError(const QString& error, const QStringList& trace) {
    ALog(QStringLiteral("runZonedGuarded uncaught error: ") + error + QLatin1Char('\n') +
             trace.mid(0, kReportedTraceLines).join(QLatin1Char('\n')),
         ALogMode::error);
}

void _mainPhase(const QString& phase) { ALog(QStringLiteral("main phase: ") + phase, ALogMode::warning); }

void main_com(const QStringList& arguments) {
    setFlavor(Flavor::com);
    main(arguments);
}

void main(const QStringList& arguments, StartupServices services) {
    setGuardedErrorReporter(&_reportError);
    // One sequence per process; it keeps the UI and its timers for the life of the program.
    static StartupSequence* sequence = nullptr;
    delete sequence;
    sequence = new StartupSequence(std::move(services));
    startDetached(sequence->run(arguments));
}

}  // namespace iw::shell
