#pragma once
// Renaming, moving and copying local entries under free names, a document's ".mark" companion
// following its copy. A free name is taken without replacing anything: when another copy or
// move takes it first (EEXIST), the next number is tried, so work running side by side into
// one folder never shares a name.

#include "file_explorer/file_entity.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

namespace iw::file_explorer {

// A path in the folder at which nothing exists: the name (cleaned with sanitizeIllegalChars,
// ".DS_Store" excepted), else name(1).ext, name(2).ext, ... from the index on.
QCoro::Task<QString> autoRename(QString folder, QString name, std::optional<int> index = std::nullopt,
                                bool sanitizeIllegalChars = false);
// A change of letter case (or the same name) renames in place unless another entry holds the
// target; any other name, and a taken target, get a free name in the same folder.
QCoro::Task<FileEntity> renameTo(FileEntity entity, QString newName);
// Into the folder under a free name; the entity itself when it is there already.
QCoro::Task<FileEntity> moveTo(FileEntity entity, QString folder);
QCoro::Task<FileEntity> copyTo(FileEntity entity, QString folder, bool sanitizeIllegalChars = false);
// copyTo, names below a copied folder cleaned when sanitising, and a document's companion
// copied beside the copy under the copy's name + ".mark" (its failure only logged).
QCoro::Task<FileEntity> copyFileTo(FileEntity entity, QString folder, bool sanitizeIllegalChars = false);
// Renames every refused name below the folder (contents before their folder) to a free clean name.
QCoro::Task<> sanitizeDirectoryTree(FileEntity folder);

}  // namespace iw::file_explorer
