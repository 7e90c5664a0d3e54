#pragma once
// The name of a note's data folder under Global::noteDataPath(). That folder is deleted
// recursively later, so a file id read from the note serves only when it is a plain name
// ([A-Za-z0-9._-], 1 to 128 characters, not "." or ".."); otherwise the file's MD5 does. Copies
// of a note keep its file id, so the first 16 hex digits of the MD5 of the note's absolute
// path ("/" separators) follow after "_": each copy gets a folder of its own.

#include <QString>
#include <qcoro/qcorotask.h>

namespace iw::note {

QCoro::Task<QString> noteFolderName(QString fileId, QString notePath);

}  // namespace iw::note
