/*
 * Keys SQLCipher connections, checking their settings against the pinned ones, and converts a
 * plain database into an encrypted file. The conversion builds a temporary copy, syncs it, renames
 * it into place and deletes the plain file last. An encrypted file that is not empty marks the
 * conversion as done, so later calls return early.
 */
#include "lib_base/database/encrypted_sqlite.h"

#include "database/durable_file.h"
#include "lib_base/database/sql_error.h"

#include <QFileInfo>

#include <exception>

namespace iw::db {
namespace {

std::function<void()>& exportProbe() {
    static std::function<void()> probe;
    return probe;
}

SqlValue pragmaValue(NativeConnection& connection, const QString& pragma) {
    const SqlResult result = connection.query(QStringLiteral("PRAGMA ") + pragma);
    if (result.rows.empty() || result.rows.front().values.empty()) return std::monostate{};
    return result.rows.front().values.front();
}

QString describe(const SqlValue& value) { return sqlLiteral(value); }

void exportToEncryptedCopy(const QString& plainPath, const QString& copyPath, const QByteArray& passphrase) {
    // ATTACH opens with the main connection's flags, so the copy needs the create flag here.
    auto plain = NativeConnection::open(plainPath, NativeConnection::OpenMode::createIfMissing);
    const SqlValue version = pragmaValue(*plain, QStringLiteral("user_version"));
    plain->execute(QStringLiteral("ATTACH DATABASE ?1 AS encrypted KEY ?2"),
                   {copyPath, QByteArray(passphrase)});
    if (exportProbe()) exportProbe()();
    // Fills the attached copy from the main database; the path must not hold tables from an
    // earlier attempt, or creating them again would fail.
    plain->query(QStringLiteral("SELECT sqlcipher_export('encrypted')"));
    // The export copies tables and rows but not the schema version.
    const auto storedVersion = std::holds_alternative<std::int64_t>(version) ? std::get<std::int64_t>(version) : 0;
    plain->execute(QStringLiteral("PRAGMA encrypted.user_version = %1").arg(storedVersion));
    // Detaching closes the copy before the caller syncs and renames it.
    plain->execute(QStringLiteral("DETACH DATABASE encrypted"));
}

}  // namespace

void setupEncryptedDatabaseConnection(NativeConnection& connection, const QByteArray& passphrase) {
    try {
        // The key has to be set before anything reads the database's pages.
        connection.key(passphrase);
        const SqlValue version = pragmaValue(connection, QStringLiteral("cipher_version"));
        const SqlValue pageSize = pragmaValue(connection, QStringLiteral("cipher_page_size"));
        const SqlValue iterations = pragmaValue(connection, QStringLiteral("kdf_iter"));
        // The pragmas answer in text; compare their text forms.
        const auto text = [](const SqlValue& v) {
            return std::holds_alternative<QString>(v) ? std::get<QString>(v) : describe(v);
        };
        if (text(version) != QLatin1String(pinnedCipherVersion) ||
            text(pageSize) != QString::number(pinnedCipherPageSize) ||
            text(iterations) != QString::number(pinnedKdfIterations))
            throw DatabaseSetupError(QStringLiteral("unexpected cipher settings: version %1, page size %2, kdf_iter %3")
                                         .arg(text(version), text(pageSize), text(iterations)));
    } catch (const SqlError& error) {
        throw DatabaseSetupError(QStringLiteral("keying the database failed: ") + QString::fromUtf8(error.what()));
    }
}

QString temporaryConversionPath(const QString& encryptedPath) { return encryptedPath + QStringLiteral(".tmp"); }

void migratePlaintextDatabaseIfNeeded(const QString& encryptedPath, const QString& plainPath,
                                      const QByteArray& passphrase) {
    const QFileInfo encrypted(encryptedPath);
    // An empty file holds no data, yet its existence would make the next check skip the
    // conversion.
    if (encrypted.exists() && encrypted.size() == 0) removeFileOrThrow(encryptedPath);
    // The static exists asks the disk afresh, whereas the object above may still hold what it
    // cached before the removal.
    if (!QFileInfo::exists(plainPath) || QFileInfo::exists(encryptedPath)) return;

    const QString copyPath = temporaryConversionPath(encryptedPath);
    // A conversion that was cut short can leave its copy behind; start again without it.
    if (QFileInfo::exists(copyPath)) removeFileOrThrow(copyPath);
    try {
        exportToEncryptedCopy(plainPath, copyPath, passphrase);
    } catch (const std::exception& error) {
        throw DatabaseSetupError(QStringLiteral("converting the plain database failed: ") + QString::fromUtf8(error.what()));
    }
    if (!QFileInfo::exists(copyPath))
        throw DatabaseSetupError(QStringLiteral("Failed to create encrypted database at ") + copyPath);
    // The data must reach the disk before the rename, or a crash could leave an incomplete file
    // under the final name.
    syncFileOrThrow(copyPath);
    renameOrThrow(copyPath, encryptedPath);
    // Until this point the plain file still holds all the data, whichever earlier step failed.
    removeFileOrThrow(plainPath);
}

// The probe runs after the copy is attached and before the export, so an exception from it leaves
// the plain file in place.
void setExportProbeForTests(std::function<void()> probe) { exportProbe() = std::move(probe); }

}  // namespace iw::db
