#pragma once
// The note package's own database of a user: plain SQLite (no key) at
// <application support>/<user id>/note_db.db, through the app database's connection module
// (its own worker; SQLCipher's C API, never libsqlite3). Schema version 1, one table:
//
//   upgraded_note(id INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, file_id, name, md5,
//                 upgraded_path, note_path: TEXT NOT NULL)
//
// The file is opened at the first query, for the user signed in then, and stays open for the
// object's life. Nothing in this program writes rows. UI thread only.

#include <plugin_note/data/database/upgraded_note_data.h>

#include <lib_base/database/database.h>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace iw::note {

class NoteDatabase {
public:
    static constexpr int schemaVersion = 1;
    static const QString createUpgradedNoteSql;

    // The file of the user signed in now ("default" when nobody is).
    static QString filePath();

    // The first row recording the path (exact text comparison), or none. Fails when the file
    // cannot be opened.
    QCoro::Task<std::optional<UpgradedNoteData>> getUpgradedNoteBypath(QString notePath);

private:
    db::Database& database();

    std::unique_ptr<db::Database> database_;
};

}  // namespace iw::note
