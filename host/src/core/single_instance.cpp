/*
 * Finds out whether this process is the main instance by trying to start window 0; main ends the
 * process on handedOver and goes on otherwise.
 */
#include "host_core/single_instance.h"

#include "core/log_sink.h"
#include "multi_window/multi_window_host.h"

namespace iw::host {

InstanceStart takeMainWindow(const QString& handOverText) {
    using multi_window::MultiWindowHost;
    try {
        MultiWindowHost::instance().start(0);
        return InstanceStart::first;
    } catch (const multi_window::WindowHeldError&) {
        // A failed hand-over changes only the log: window 0 is held either way, so this start
        // still ends.
        if (!MultiWindowHost::handOver(handOverText, kHandOverTimeoutMs))
            logToSink(QStringLiteral("single instance: the running instance did not take the hand-over"), ALogMode::warning);
        return InstanceStart::handedOver;
    } catch (const multi_window::MultiWindowError& error) {
        logToSink(QStringLiteral("single instance: the main window takes no calls: ") + QString::fromUtf8(error.what()),
                  ALogMode::warning);
        return InstanceStart::first;
    }
}

}  // namespace iw::host
