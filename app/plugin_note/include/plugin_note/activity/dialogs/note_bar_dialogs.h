#pragma once
// The dialogs of the note bar whose screens are built elsewhere: the catalog of titles,
// keywords and five-star pages (it answers a page to show, or none), the recognition language
// selection and the export of pages. The window uses the installed ones; tests install fakes.

#include <QList>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace iw::plugin_note {

class NoteBarDialogs {
public:
    virtual ~NoteBarDialogs() = default;
    // Completes when the catalog closes, with the page chosen there.
    virtual QCoro::Task<std::optional<int>> showCatalogDialog(QWidget* context) = 0;
    virtual QCoro::Task<> showSelectLangDialog(QWidget* context) = 0;
    // Offers the pages (numbers from 1) for export; not closed by a click outside.
    virtual QCoro::Task<> showExportDialog(QWidget* context, QList<int> pages) = 0;
};

// The process's dialogs (one note window per process): the window's own unless others are set.
NoteBarDialogs& noteBarDialogs();
// nullptr puts the window's own back.
void setNoteBarDialogs(std::shared_ptr<NoteBarDialogs> dialogs);

}  // namespace iw::plugin_note
