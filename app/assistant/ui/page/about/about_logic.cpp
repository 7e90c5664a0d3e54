/*
 * Publishes the application's version by signal and runs the update check in two awaited steps,
 * the feed address before the check that uses it.
 */
#include "assistant/ui/page/about/about_logic.h"

#include "lib_base/server_addresses.h"

#include <QCoreApplication>

namespace iw::assistant {

AboutLogic::AboutLogic(std::shared_ptr<updater::Updater> updater) : updater_(std::move(updater)) {
    if (!updater_) updater_ = std::make_shared<updater::FeedReadingUpdater>(QCoreApplication::applicationVersion());
}

void AboutLogic::getAppInfo() {
    version_ = QCoreApplication::applicationVersion();
    emit versionChanged(version_);
}

QCoro::Task<> AboutLogic::checkVersion() {
    // The local copy keeps the updater alive across both awaits, even if the controller goes away
    // meanwhile.
    const std::shared_ptr<updater::Updater> updater = updater_;
    auto pendingSetFeedURL = updater->setFeedURL(F::pcUpgradeUrl());
    co_await std::move(pendingSetFeedURL);
    auto pendingCheckForUpdates = updater->checkForUpdates();
    co_await std::move(pendingCheckForUpdates);
}

}  // namespace iw::assistant
