#pragma once
// Names that other systems refuse, found in entries about to be copied or imported, and the
// dialog that offers their cleaned forms. UI thread only.

#include "file_explorer/file_entity.h"

#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

#include <vector>

namespace iw::ui {
class MessageDialog;
}

namespace iw::file_explorer {

struct IllegalName {
    QString original;
    QString sanitized;
    bool operator==(const IllegalName&) const = default;
};

// An entry's name, or a name anywhere below an entry that is a folder, is refused. A folder
// that cannot be listed holds nothing.
QCoro::Task<bool> hasIllegalInTree(std::vector<FileEntity> entries);
// Each refused name (".DS_Store" left out) with the clean free name it would get in the target.
QCoro::Task<QList<IllegalName>> collectIllegalFiles(std::vector<FileEntity> entries, QString target);
// The dialog: the notice, the names with their cleaned forms, the question; without names the
// notice and the question in one sentence. Not dismissible by a click outside.
ui::MessageDialog* illegalNamesDialog(const QList<IllegalName>& names);
// Shows the dialog over the active window; true for confirm.
QCoro::Task<bool> showHasIllegalDialog(QList<IllegalName> names);

}  // namespace iw::file_explorer
