#pragma once
// Start-up's crash logger: the crash logger binding's initializeCrashLogger with the folder.
// Its answer is not read; a missing plugin fails the (unawaited) task.

#include "inkwarden_tandro/startup_services.h"

#include <crash_logger/crash_logger.h>

namespace iw::shell {

class PluginCrashLogger final : public ICrashLogger {
public:
    QCoro::Task<> initialize(const QString& folder) override {
        crash_logger::CrashLogger logger;
        QCoro::Task<bool> started = logger.initializeCrashLogger(folder);
        co_await std::move(started);
    }
};

}  // namespace iw::shell
