#pragma once
// The file tab's export of a selection: registers an export controller (the one registered
// already, when there is one), shows PCExportDialog over it, modal and not closed by a tap
// outside, and removes the controller when the dialog has gone, which ends any running export.

#include "file_explorer/file_entity.h"

#include <QList>
#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace iw::file_explorer {

class FileExportPage {
public:
    explicit FileExportPage(QList<FileEntity> files) : files_(std::move(files)) {}
    // The dialog's result once it has closed.
    QCoro::Task<std::optional<bool>> show(QWidget* parent) const;

private:
    QList<FileEntity> files_;
};

}  // namespace iw::file_explorer
