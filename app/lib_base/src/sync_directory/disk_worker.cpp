#include "lib_base/sync_directory/disk_worker.h"

namespace iw::disk_worker {

QThreadPool& pool() {
    // One thread that never expires: jobs run in order and each hop stays cheap.
    static QThreadPool* worker = [] {
        auto* made = new QThreadPool;
        made->setMaxThreadCount(1);
        made->setExpiryTimeout(-1);
        return made;
    }();
    return *worker;
}

}  // namespace iw::disk_worker
