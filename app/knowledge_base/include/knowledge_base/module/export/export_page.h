#pragma once
// The knowledge export page: registers an ExportLogic (the one registered already, when there is
// one), shows PCExportDialog over it, modal and not closed by a tap outside, with the dialog's
// values following the controller, and removes the controller when the dialog has gone, which
// cancels a running export. After a finished export the message dialog offers to show the file
// in the file manager; after a failure it tells the reason.

#include <QString>
#include <qcoro/qcorotask.h>

#include <cstdint>
#include <optional>
#include <vector>

class QWidget;

namespace iw::knowledge_base {

struct ExportPage {
    // ids: the entries in the order given. title: the file name's base; none names the file after
    // the first entry (its document, else its base), as an export of one opened entry does.
    // Completes once the dialog and the message after it have closed.
    static QCoro::Task<> show(QWidget* parent, std::vector<std::int64_t> ids, std::optional<QString> title);
};

}  // namespace iw::knowledge_base
