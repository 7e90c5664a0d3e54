/*
 * Registers a permanent service at start-up, whose ready hook runs the updater's steps in order as
 * a detached coroutine.
 */
#include "upgrade.h"

#include "lib_base/guarded_context.h"
#include "lib_base/server_addresses.h"

namespace iw::shell {

void UpgradeService::onReady() { startDetached(_upgrade()); }

QCoro::Task<> UpgradeService::_upgrade() {
    // This copy lives in the coroutine's frame and keeps the updater alive across the awaits, even
    // without the service.
    const std::shared_ptr<updater::Updater> updater = updater_;
    QCoro::Task<> fed = updater->setFeedURL(F::pcUpgradeUrl());
    co_await std::move(fed);
    QCoro::Task<> checked = updater->checkForUpdatesInBackground();
    co_await std::move(checked);
    QCoro::Task<> scheduled = updater->setScheduledCheckInterval(kCheckIntervalSeconds);
    co_await std::move(scheduled);
}

QCoro::Task<> UpgradeStartup::start() {
    DependencyRegistry::instance().put(std::make_shared<UpgradeService>(updater_), {{}, Permanence::permanent});
    co_return;
}

}  // namespace iw::shell
