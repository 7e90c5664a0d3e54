#pragma once
// Opening files: the route a file goes to, pushed on the main navigator until its page closes.

#include "file_explorer/file_entity.h"

#include <qcoro/qcorotask.h>

#include <optional>

namespace iw::file_explorer {

// Opens the file in its viewer (note, PDF, image, else the file's stand-in page) and completes
// when that page is closed again.
QCoro::Task<> openFile(FileEntity entity, std::optional<int> pageNum = std::nullopt);

// Runs the work and passes its result on.
template <class T>
QCoro::Task<T> delayDialog(QCoro::Task<T> work) {
    co_return co_await std::move(work);
}

}  // namespace iw::file_explorer
