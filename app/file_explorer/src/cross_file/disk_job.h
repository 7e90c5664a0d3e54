#pragma once
// Runs blocking disk work on the disk worker and awaits it; its exception comes back unchanged.

#include "lib_base/sync_directory/disk_worker.h"

#include <qcoro/qcorotask.h>

#include <type_traits>

namespace iw::file_explorer {

template <class F>
QCoro::Task<std::invoke_result_t<F>> onDisk(F work) {
    auto job = disk_worker::onDiskWorker(std::move(work));
    co_return disk_worker::takeOutcome(co_await job);
}

}  // namespace iw::file_explorer
