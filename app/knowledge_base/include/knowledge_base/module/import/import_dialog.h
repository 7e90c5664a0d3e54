#pragma once
// The import dialog: a message dialog with a progress ring and the percentage, titled
// "importing" while the import runs, and one Cancel button that closes it (which cancels the
// import). It registers an ImportLogic (the one registered already, when there is one), starts
// the import of its file right after its first frame and removes the controller when it has
// gone. Not closed by a tap outside.

#include "lib_base/database/tables/knowledge_base.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace iw::knowledge_base {

struct ImportDialog {
    // The base the entries went to; none when the import was declined, imported nothing, failed
    // or was cancelled.
    static QCoro::Task<std::optional<db::KnowledgeBaseData>> show(QWidget* parent, QString filePath, QString fileName);
};

}  // namespace iw::knowledge_base
