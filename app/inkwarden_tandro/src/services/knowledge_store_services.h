#pragma once
// The home controller's hold on the knowledge store: the rename watcher of the process and the
// store's binding to the app database after a change of user.

#include "ui/home/home_neighbours.h"

#include <memory>

namespace iw::shell {

std::shared_ptr<DocumentFileWatcher> processDocumentFileWatcher();
// refreshDatabase binds the store to the newly registered app database; refreshHome resets the
// knowledge tab's shared state for the new user once the tab has made it.
std::shared_ptr<KnowledgeStore> processKnowledgeStore();

}  // namespace iw::shell
