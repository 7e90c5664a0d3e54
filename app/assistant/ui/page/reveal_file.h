#pragma once
// Shows a file in the file manager from a page's button, where nobody waits for the outcome.

#include "file_opener/file_manager_reveal.h"

#include <QString>
#include <qcoro/qcorotask.h>

namespace iw::assistant {

// file_opener::revealFile without its answer, so that startDetached can run it.
inline QCoro::Task<> reveal(QString path) {
    auto revealing = file_opener::revealFile(path);
    co_await std::move(revealing);
}

}  // namespace iw::assistant
