#pragma once
// The update check of the desktop program: start-up registers UpgradeService; when it is ready
// (after the first frame) it gives the updater the flavour's appcast feed, asks for a check in
// the background and sets the hourly schedule, each step awaited. The steps are not guarded:
// an updater error ends the check and reaches the guarded context's log.

#include "inkwarden_tandro/startup_services.h"
#include "lib_base/dependency_registry.h"
#include "updater/updater.h"

#include <qcoro/qcorotask.h>

#include <memory>

namespace iw::shell {

class UpgradeService final : public Lifecycle {
public:
    static constexpr int kCheckIntervalSeconds = 3600;

    explicit UpgradeService(std::shared_ptr<updater::Updater> updater) : updater_(std::move(updater)) {}

    void onReady() override;
    QCoro::Task<> _upgrade();

private:
    std::shared_ptr<updater::Updater> updater_;
};

// Start-up's step: registers the update service for the process's life.
class UpgradeStartup final : public IStartupService {
public:
    explicit UpgradeStartup(std::shared_ptr<updater::Updater> updater) : updater_(std::move(updater)) {}
    QCoro::Task<> start() override;

private:
    std::shared_ptr<updater::Updater> updater_;
};

}  // namespace iw::shell
