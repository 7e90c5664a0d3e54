#pragma once
// Opening files: a note, a PDF or an image goes to its page on the main navigator (the call
// completes when that page closes again); every other file goes to the system's default
// application, a program or launcher only after the user confirmed it.

#include "file_explorer/file_entity.h"

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace iw::file_explorer {

// Opens the file in its viewer. pageNum replaces the page the recent files keep for a note or
// a PDF. toNote2 replaces the current page by the second note view of the file instead
// (nothing when that view is current already).
QCoro::Task<> openFile(FileEntity entity, std::optional<int> pageNum = std::nullopt, bool toNote2 = false);

// The file is run rather than shown by its default application: an exec bit, or a kind of
// program or launcher (.desktop .sh .AppImage .exe .bat .cmd .ps1 .js .vbs .jar .msi .lnk).
bool runsAsProgram(const QString& path);
// Asks whether the program at the path may be handed to the system; true to go on. The
// process asks with a dialog; tests install an answer (an empty function restores the dialog).
using RunConfirmation = std::function<QCoro::Task<bool>(QString path)>;
void setRunConfirmation(RunConfirmation confirm);

// The form of the path the system opener takes: up to 260 characters the path, beyond that
// the platform's short form (shortForm; on Linux, which has no short names, the path itself).
using ShortPathForm = std::function<QString(const QString& path)>;
QString getWindowShortPathName(const QString& path, const ShortPathForm& shortForm = {});

// Runs the work and passes its result on.
template <class T>
QCoro::Task<T> delayDialog(QCoro::Task<T> work) {
    co_return co_await std::move(work);
}

}  // namespace iw::file_explorer
