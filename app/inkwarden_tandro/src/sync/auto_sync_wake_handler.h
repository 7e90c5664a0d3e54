#pragma once
// What user file activity in the sync folder does (the folder watcher's wake hook calls it at
// most once every 2 s): the automatic sync makes sure the push socket is connected, then the
// push socket service, when registered, keeps the socket open for its background period.

#include "ui/home/home_neighbours.h"

#include <functional>
#include <memory>

namespace iw::shell {

std::function<void()> autoSyncWakeHandler(std::shared_ptr<SyncManager> syncManager);

}  // namespace iw::shell
