#pragma once
// The create-entry action of the result sheet: the new-entry dialog holding the selected text,
// on the base the knowledge home's category tab shows (the default base when the home has not
// been made). Esc closes the dialog; the sheet stays open under it. UI thread only.

#include "lib_base/database/tables/knowledge_base.h"

#include <QString>
#include <qcoro/qcorotask.h>

class QWidget;

namespace iw::knowledge_base {

// The base a new entry from a selection goes to.
db::KnowledgeBaseData newEntryBase();

// Shows KnowledgeEditPage over the window of `over` with the text, on newEntryBase(), and waits
// until it closes.
QCoro::Task<> openNewEntryFromText(QWidget* over, QString text);

}  // namespace iw::knowledge_base
