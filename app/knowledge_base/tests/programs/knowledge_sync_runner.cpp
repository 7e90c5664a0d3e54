// One device's knowledge sync in a program of its own, so the reliability check can start it,
// restart it and kill it anywhere:
//   knowledge_sync_runner <data folder> [<changes file>]
// The data folder is the one the file sync's runners take (runner_support.h): "state" holds the
// sign-in and the device's client id, "data" and "cache" are the program's XDG folders (its app
// database). The sync is the real one: the knowledge sync manager over the app database with the
// process's push client, which connects to IW_PUSH_ORIGIN (a socket.io peer's origin);
// handwriting uploads go to the object store at IW_OBJECT_STORE_ORIGIN.
// The run: the changes file's changes made through the store while the device is offline
// (runner_changes.h; each one appended to "applied.txt" as "<index> <op> <key> ok|skipped");
// the manager's init and the push connection, whose full sync sends them; IW_SETTLE_MS=<ms>
// keeps the sync running that long, so the parent's pushes reach it; then the sync button's
// full sync and the queue left until quiet.
// Exits 0 when that full sync succeeded and the live bases and entries were written to
// "live.json" (each named handwriting file first fetched as a screen asks for it, with the
// digest of the local copy), 1 when not, 3 when the sync did not get quiet in time.

#include "runner_changes.h"
#include "runner_support.h"

#include "knowledge_base/data/repositories/database_repo.h"
#include "knowledge_base/core/exceptions/knowledge_exceptions.h"
#include "knowledge_base/sync/core/knowledge_cache_manager.h"
#include "knowledge_base/sync/core/knowledge_extension.h"
#include "knowledge_base/sync/knowledge_sync_manager.h"

#include "lib_base/app_meta.h"
#include "lib_base/database/tables/knowledge.h"
#include "lib_base/database/tables/knowledge_base.h"
#include "oss_client/oss_http.h"
#include "sync_base/core/push_socket_client.h"

#include <qcoro/qcorotimer.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>

#include <nlohmann/json.hpp>

#include <chrono>
#include <map>
#include <cstdio>
#include <cstdlib>

namespace {

using namespace iw;
using namespace iw::knowledge_base;
using namespace iw::knowledge_base::runner;
using namespace std::chrono_literals;
using nlohmann::json;

constexpr auto quietBound = 120s;

int environmentMs(const char* name) {
    bool ok = false;
    const int value = qgetenv(name).toInt(&ok);
    return ok && value > 0 ? value : 0;
}

// The queue ran its tasks and holds none; with complete, also the last full sync succeeded and
// no row waits to go up.
QCoro::Task<bool> quiet(const KnowledgeSyncManager& manager, db::AppDatabase& database, bool complete) {
    sync_base::SyncEngine* engine = manager.engine();
    if (engine->queue().isProcessing() || engine->queue().waitingCount() > 0) co_return false;
    if (!complete) co_return true;
    if (!engine->queue().fullSyncSucceeded()) co_return false;
    const db::SqlResult rows = co_await database.executor().select(QStringLiteral(
        "SELECT (SELECT COUNT(*) FROM knowledge WHERE sync_state = 0) + (SELECT COUNT(*) FROM knowledge_base WHERE sync_state = 0) AS c"));
    co_return std::get<std::int64_t>(rows.value(0, QStringLiteral("c"))) == 0;
}

// Waits (bounded) until the sync has been quiet a moment: 20 checks 50 ms apart.
QCoro::Task<bool> settled(const KnowledgeSyncManager& manager, db::AppDatabase& database, bool complete) {
    QElapsedTimer clock;
    clock.start();
    int quietTicks = 0;
    while (clock.elapsed() < std::chrono::milliseconds(quietBound).count()) {
        QCoro::Task<bool> checking = quiet(manager, database, complete);
        quietTicks = co_await std::move(checking) ? quietTicks + 1 : 0;
        if (quietTicks >= 20) co_return true;
        co_await QCoro::sleepFor(50ms);
    }
    co_return false;
}

QCoro::Task<> applyAll(QString folder, QString changesFile, DatabaseRepo& repo, KnowledgeSyncManager& manager) {
    QFile file(changesFile);
    if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read the changes file");
    const QByteArray bytes = file.readAll();
    const json changes = json::parse(bytes.constData(), bytes.constData() + bytes.size());
    QFile applied(folder + QStringLiteral("/applied.txt"));
    if (!applied.open(QIODevice::WriteOnly | QIODevice::Append)) throw std::runtime_error("cannot write applied.txt");
    for (std::size_t i = 0; i < changes.size(); ++i) {
        const json& change = changes[i];
        QCoro::Task<bool> applying = applyChange(repo, manager, change);
        const bool done = co_await std::move(applying);
        applied.write(QStringLiteral("%1 %2 %3 %4\n")
                          .arg(i)
                          .arg(changeText(change, "op"), changeText(change, "key").isEmpty() ? changeText(change, "base") : changeText(change, "key"),
                               done ? QStringLiteral("ok") : QStringLiteral("skipped"))
                          .toUtf8());
        applied.flush();
    }
}

// The local copy of the entry's handwriting file as a screen gets it: its path, none when the
// entry names none or the copy cannot be had.
QCoro::Task<std::optional<QString>> handwritingCopy(db::KnowledgeData entry) {
    QCoro::Task<std::optional<QString>> locating = KnowledgeExtension::markFilePath(entry);
    const std::optional<QString> path = co_await std::move(locating);
    if (!path) co_return std::nullopt;
    try {
        QCoro::Task<std::optional<QString>> fetching = KnowledgeCacheManager::instance().getCacheFile(entry, *path);
        co_return co_await std::move(fetching);
    } catch (const MarkDownloadException&) {
        co_return std::nullopt;
    }
}

std::string fileDigest(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Md5).toHex().toStdString();
}

// The live bases and entries as "live.json", through a sibling file moved over the last run's;
// an entry that names a handwriting file has "handwriting" {"name", "md5": the row's digest,
// "file": the digest of its local copy, "" when there is none}.
QCoro::Task<bool> writeLive(QString folder, db::AppDatabase& database) {
    const QString liveEntries = QStringLiteral("SELECT * FROM knowledge WHERE state != 1");
    // The copies first: fetching one may write the row's digests.
    std::map<std::int64_t, std::string> copies;
    const db::SqlResult named = co_await database.executor().select(liveEntries + QStringLiteral(" AND comment_handwrite_name IS NOT NULL"));
    for (std::size_t i = 0; i < named.rows.size(); ++i) {
        const db::KnowledgeData row = db::KnowledgeTable::map(named, i);
        QCoro::Task<std::optional<QString>> fetching = handwritingCopy(row);
        const std::optional<QString> copy = co_await std::move(fetching);
        copies[row.id] = copy ? fileDigest(*copy) : std::string();
    }
    json live{{"bases", json::array()}, {"entries", json::array()}};
    const db::SqlResult bases = co_await database.executor().select(QStringLiteral("SELECT * FROM knowledge_base WHERE state != 1"));
    for (std::size_t i = 0; i < bases.rows.size(); ++i) {
        const db::KnowledgeBaseData base = db::KnowledgeBaseTable::map(bases, i);
        live["bases"].push_back({{"base", base.uniqueAttribute.toStdString()}, {"name", base.name.toStdString()}});
    }
    const db::SqlResult entries = co_await database.executor().select(liveEntries);
    for (std::size_t i = 0; i < entries.rows.size(); ++i) {
        const db::KnowledgeData row = db::KnowledgeTable::map(entries, i);
        json entry{{"key", KnowledgeExtension::identifier(row).value_or(QString()).toStdString()},
                   {"content", row.content.toStdString()},
                   {"comment", row.commentStr.value_or(QString()).toStdString()},
                   {"base", row.knowledgeBaseUniqueAttribute.toStdString()}};
        if (row.commentHandwriteName && !row.commentHandwriteName->isEmpty())
            entry["handwriting"] = {{"name", row.commentHandwriteName->toStdString()},
                                    {"md5", row.handwriteMD5.value_or(QString()).toStdString()},
                                    {"file", copies.contains(row.id) ? copies[row.id] : std::string()}};
        live["entries"].push_back(std::move(entry));
    }
    co_return file_sync::runner::writeThroughSibling(folder + QStringLiteral("/live.json"), QByteArray::fromStdString(live.dump(1)));
}

QCoro::Task<> run(QString folder, QString changesFile) {
    int code = 1;
    try {
        QCoro::Task<std::shared_ptr<db::AppDatabase>> opening = file_sync::runner::openStores(folder);
        const std::shared_ptr<db::AppDatabase> database = co_await std::move(opening);
        SocketManagerClient::setProcessSources(file_sync::runner::pushSources());
        KnowledgeSyncManager manager;
        // The manager outlives the store; the pointer does not own it.
        DatabaseRepo repo(DatabaseRepo::Collaborators{.notifier = std::shared_ptr<KnowledgeChangeNotifier>(std::shared_ptr<void>(), &manager),
                                                      .print = [](const QString&) {}});
        // The changes are made offline, as on a device that syncs later: the connection's full
        // sync sends them.
        manager.init();
        if (!changesFile.isEmpty()) {
            QCoro::Task<> changing = applyAll(folder, changesFile, repo, manager);
            co_await std::move(changing);
        }
        sync_base::pushSocketClient().connect();
        if (const int settleMs = environmentMs("IW_SETTLE_MS")) co_await QCoro::sleepFor(std::chrono::milliseconds(settleMs));
        QCoro::Task<bool> before = settled(manager, *database, false);
        co_await std::move(before);
        QCoro::Task<bool> button = manager.startFullSync();
        const bool synced = co_await std::move(button);
        if (!synced) std::fprintf(stderr, "the sync button's full sync failed\n");
        QCoro::Task<bool> after = settled(manager, *database, synced);
        if (!co_await std::move(after)) {
            std::fprintf(stderr, "the sync did not get quiet after the sync button\n");
            code = 3;
        } else if (synced) {
            QCoro::Task<bool> writing = writeLive(folder, *database);
            code = co_await std::move(writing) ? 0 : 1;
        }
        QCoro::Task<> stopping = manager.stopSync();
        co_await std::move(stopping);
        manager.dispose();
        sync_base::pushSocketClient().stop();
        co_await QCoro::sleepFor(200ms);  // the socket's close settles
        co_await database->close();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "knowledge_sync_runner: %s\n", error.what());
    }
    QCoreApplication::exit(code);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: knowledge_sync_runner dataFolder [changesFile]\n");
        return 2;
    }
    const QByteArray folder = QDir(QFile::decodeName(argv[1])).absolutePath().toLocal8Bit();
    // Before Qt reads them: the database and cache live in the data folder.
    setenv("XDG_DATA_HOME", (folder + "/data").constData(), 1);
    setenv("XDG_CACHE_HOME", (folder + "/cache").constData(), 1);
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("knowledge_sync_runner"));
    iw::AppMeta::init(QStringLiteral("1234"));
    // Handwriting uploads go to the object store at IW_OBJECT_STORE_ORIGIN, when given.
    if (const QString origin = qEnvironmentVariable("IW_OBJECT_STORE_ORIGIN"); !origin.isEmpty())
        iw::oss::OssHttp::setOriginMapForTests([origin](const QString&) { return origin; });
    const QString changes = argc == 3 ? QString::fromLocal8Bit(argv[2]) : QString();
    QTimer::singleShot(0, [folder, changes] { [[maybe_unused]] QCoro::Task<> running = run(QString::fromLocal8Bit(folder), changes); });
    return application.exec();
}
