#pragma once
// The encrypted side of the connection module: keying a connection, checking the cipher format,
// and converting an older plain database file into an encrypted one. Blocking; runs on a
// database worker. The same functions serve the app database and the to-do database.
//
// Format: SQLCipher 3.4.1's own (AES-256-CBC, per-page HMAC-SHA1, PBKDF2-HMAC-SHA1 with 64,000
// iterations, 1,024-byte pages). A file of another SQLCipher format does not open and is left
// as it is.

#include "lib_base/database/native_connection.h"

#include <QByteArray>
#include <QString>

#include <functional>

namespace iw::db {

// The cipher settings a keyed connection must report, or the open stops.
inline constexpr const char* pinnedCipherVersion = "3.4.1";
inline constexpr int pinnedCipherPageSize = 1024;
inline constexpr int pinnedKdfIterations = 64000;

// Keys a freshly opened connection (sqlite3_key, so the passphrase is in no SQL text) and checks
// the pinned cipher settings. Throws DatabaseSetupError.
void setupEncryptedDatabaseConnection(NativeConnection& connection, const QByteArray& passphrase);

// The encrypted path's sibling used while converting: the path followed by ".tmp".
QString temporaryConversionPath(const QString& encryptedPath);

// Converts the plain file into the encrypted one when no encrypted file exists yet:
//  1. an encrypted file of 0 bytes is deleted first;
//  2. without a plain file, or beside a (non-empty) encrypted file, nothing else happens;
//  3. otherwise a stale temporary copy is deleted, the plain file is exported into a keyed copy
//     at the temporary path (same tables, rows and user_version), the copy is synced to disk and
//     renamed to the encrypted path, and the plain file is deleted.
// Throws DatabaseSetupError; the plain file is then still in place.
void migratePlaintextDatabaseIfNeeded(const QString& encryptedPath, const QString& plainPath,
                                      const QByteArray& passphrase);

// Test seam: runs on the plain connection right before the export; an exception thrown here
// fails the export.
void setExportProbeForTests(std::function<void()> probe);

}  // namespace iw::db
