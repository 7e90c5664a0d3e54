#pragma once
// Shows an exported file in the file manager; when that cannot be started, logs why and shows
// the error toast of the open action.

#include <QString>
#include <qcoro/qcorotask.h>

namespace iw::file_explorer {

QCoro::Task<> revealExported(QString path);

}  // namespace iw::file_explorer
