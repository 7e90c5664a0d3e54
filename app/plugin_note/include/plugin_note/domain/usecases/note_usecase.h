#pragma once
// The steps of the link check: the search for a note by its file id, the file-id test of one
// note, and a document's path relative to the notes root (the file-open service's form).

#include "plugin_note/domain/repositories.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <optional>

namespace iw::note::note_usecase {

// The first ".note" file (exact, case-sensitive suffix) below the folder, at any depth, whose
// file id is fileId, as the file system gave its path; `destDir` is searched first. Notes in
// avoidNotePath and folders in avoidDir are skipped; a folder searched without success, missing
// or unlistable (logged) enters avoidDir. Symbolic links are not followed. A note read without
// a match enters `checkedNotes` and is not read again. The listing runs on a worker.
QCoro::Task<std::optional<QString>> fastSearchNote(QStringList& avoidDir, const QStringList& avoidNotePath,
                                                   QString fileId, QString folder, NoteRepository& repository,
                                                   std::optional<QString> destDir = std::nullopt,
                                                   QSet<QString>* checkedNotes = nullptr);

// True when the note at the path has the file id; false for an empty path and on any error.
QCoro::Task<bool> checkDestFile(QString path, QString fileId, NoteRepository& repository);

// The path below the notes root, without its leading separator; "" for a path that is not
// inside the root (the root is stripped only as a leading prefix at a separator).
QCoro::Task<QString> getRelativePath(QString path);

}  // namespace iw::note::note_usecase
