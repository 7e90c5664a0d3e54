#pragma once
// The file browser's functions the shell calls: the local sync root, the six root folders of
// the user's sync folder, and showing a file in the system's file manager.

#include "file_explorer/file_entity.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <vector>

namespace iw::file_explorer {

// The local sync root path.
QCoro::Task<QString> getRootPath();
// The six root folders under the local sync root, in their order, as local folder entries.
QCoro::Task<std::vector<FileEntity>> initRootList();
// Shows the file selected in the file manager (its D-Bus ShowItems), else the folder that holds
// it; throws when neither can be shown.
QCoro::Task<> openFilePath(QString path);

}  // namespace iw::file_explorer
