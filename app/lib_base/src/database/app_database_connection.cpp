#include "lib_base/database/app_database_connection.h"

#include "lib_base/alog.h"
#include "core/app_paths.h"
#include "lib_base/database/encrypted_sqlite.h"
#include "lib_base/database/sql_error.h"

#include <QDir>
#include <QFileInfo>

#include <atomic>

namespace iw::db {
namespace {

// The page cache of each connection opened here, in KiB of decrypted pages: enough for the
// sync's records of some 150,000 files, so a full sync's read of every record finds them there
// again the next time instead of reading and decrypting the file anew (the default, 2,000 pages
// of 1 KiB, holds a tenth of a large sync folder's records). SQLite takes the memory only as
// pages are read: a small database never fills it.
constexpr int connectionCacheKiB = 32 * 1024;

QString truthText(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }

}  // namespace

QString userDatabaseFolder(const QString& userId) { return applicationSupportDir() + u'/' + userId; }
QString encryptedDatabasePath(const QString& userId) { return userDatabaseFolder(userId) + u'/' + appDatabaseFileNames.encrypted; }
QString plainDatabasePath(const QString& userId) { return userDatabaseFolder(userId) + u'/' + appDatabaseFileNames.plain; }

QCoro::Task<QString> databaseFile(QString userId) { co_return encryptedDatabasePath(userId); }

std::unique_ptr<Database> connect(const QString& userId, const QByteArray& passphrase, SchemaPreparation prepare,
                                  const DatabaseFileNames& files, const QString& baseFolder) {
    ALog(QStringLiteral("databaseFile connect ") + userId);
    const QString folder = baseFolder.isEmpty() ? userDatabaseFolder(userId) : baseFolder + u'/' + userId;
    const QString encryptedPath = folder + u'/' + files.encrypted;
    const QString plainPath = folder + u'/' + files.plain;
    ALog(QStringLiteral("databaseFile connect ") + encryptedPath);
    // Written by the worker before the open completes, read on the UI thread after it.
    auto isNew = std::make_shared<std::atomic<bool>>(false);

    Database::Setup setup;
    setup.name = files.encrypted + QStringLiteral(" of ") + userId;
    setup.openConnection = [=]() -> std::unique_ptr<NativeConnection> {
        ALog(QStringLiteral("isolateSetup"));
        migratePlaintextDatabaseIfNeeded(encryptedPath, plainPath, passphrase);
        const bool plainExists = QFileInfo::exists(plainPath);
        const bool encryptedExists = QFileInfo::exists(encryptedPath);
        ALog(QStringLiteral("isolateSetup before sync  ") + truthText(plainExists) + QStringLiteral("  ") +
             truthText(encryptedExists));
        isNew->store(!plainExists && !encryptedExists);

        if (!QDir().mkpath(QFileInfo(encryptedPath).absolutePath()))
            throw DatabaseSetupError(QStringLiteral("cannot create the folder of ") + encryptedPath);
        std::unique_ptr<NativeConnection> connection = NativeConnection::open(encryptedPath);
        setupEncryptedDatabaseConnection(*connection, passphrase);
        connection->execute(QStringLiteral("PRAGMA cache_size = -%1").arg(connectionCacheKiB));
        return connection;
    };
    setup.prepare = [prepare = std::move(prepare), isNew](const SqlExecutor& opening) -> QCoro::Task<> {
        QCoro::Task<> preparing = prepare(opening, isNew->load());
        co_await std::move(preparing);
    };
    return std::make_unique<Database>(std::move(setup));
}

}  // namespace iw::db
