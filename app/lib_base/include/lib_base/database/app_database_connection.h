#pragma once
// The connection of a per-user encrypted database (the app database, the to-do database): the
// files of a user, and the opening of the encrypted file (converting an older plain file first)
// on the database's worker.

#include "lib_base/database/database.h"

#include <QByteArray>
#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

namespace iw::db {

// <application-support folder>/<user id>, and the files in it.
QString userDatabaseFolder(const QString& userId);
QString encryptedDatabasePath(const QString& userId);  // en_inkwarden.db
QString plainDatabasePath(const QString& userId);      // inkwarden.db (an older, unencrypted file)

// The encrypted path of the user (the folder need not exist yet).
QCoro::Task<QString> databaseFile(QString userId);

// The two file names of a database in the user's folder.
struct DatabaseFileNames {
    QString encrypted;
    QString plain;
};
inline const DatabaseFileNames appDatabaseFileNames{QStringLiteral("en_inkwarden.db"), QStringLiteral("inkwarden.db")};

// Prepares the schema once the connection is open; isNew tells that neither file existed.
using SchemaPreparation = std::function<QCoro::Task<>(const SqlExecutor& opening, bool isNew)>;

// Returns at once a database whose worker converts a plain file when needed, opens (creating
// the user's folder and the file when missing) and keys the encrypted file, then runs prepare
// ahead of every caller's statement. The files are the given names in the user's folder, which
// lies in baseFolder (empty: the application-support folder).
std::unique_ptr<Database> connect(const QString& userId, const QByteArray& passphrase, SchemaPreparation prepare,
                                  const DatabaseFileNames& files = appDatabaseFileNames, const QString& baseFolder = QString());

}  // namespace iw::db
