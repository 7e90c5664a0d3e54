#pragma once
// The dialog that asks before a program or launcher is handed to the system.

#include <QString>
#include <qcoro/qcorotask.h>

namespace iw::file_explorer {

// True when the user confirmed running the file at the path.
QCoro::Task<bool> confirmRunDialog(QString path);

}  // namespace iw::file_explorer
