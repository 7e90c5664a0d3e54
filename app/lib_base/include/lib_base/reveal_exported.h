#pragma once
// Shows an exported file selected in the file manager through the shell's named callback
// "openFilePath" (no command line); when that fails, logs why and shows the error toast of the
// open action. UI thread only.

#include <QString>
#include <qcoro/qcorotask.h>

namespace iw {

QCoro::Task<> revealExportedFile(QString path);

}  // namespace iw
