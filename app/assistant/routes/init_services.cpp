#include "assistant/routes/init_services.h"

namespace iw::assistant::routes {

QCoro::Task<bool> runChangeSyncDirectoryFlow() { co_return false; }

void initServices(note::FolderPicker picker) {
    note::registerSyncDirectoryCallbacks(std::move(picker), &runChangeSyncDirectoryFlow);
}

}  // namespace iw::assistant::routes
