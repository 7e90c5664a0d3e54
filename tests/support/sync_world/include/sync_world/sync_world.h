#pragma once
// SyncWorld: the world every sync engine test runs in. Made in a test's SetUp (one at a time),
// it gives:
// - a sync folder with the six root folders in a temporary home, set as the signed-in user's
//   sync root in the registered SettingsService (AuthService and LinkDeviceStorage registered
//   too, the shared HTTP client with the start-up's interceptors);
// - a real app database (db::AppDatabase of the user "default"), registered;
// - a FakeCloud seeded with the six cloud roots and a signed-in user whose token the client
//   carries (the configured server addresses lead there too); uploads go to an OSS-kind
//   FakeObjectStore the cloud names;
// - a FakeClock at 2024-03-05 14:07:09.123 UTC, installed, with TZ=UTC, so conflict names read
//   "_CONFLICT_20240305140709123";
// - FailingFileSystemOps, installed, for injected disk failures (files()); the sync cache folder
//   emptied, so no partial transfer of an earlier world is taken up;
// - the sync queue restarted, and a RecordingListener (listener()) every task reports to.
//
// Paths are record paths ("Note\a.note"). The two sides offer the same verbs:
// - local(): write (a new file), modify (new bytes), remove (file or folder), move, mkdir. Each
//   changes the disk as the user would, then hands the change to the local change intake as the
//   folder watcher would, so the records follow; inside whileClosed(changes) they hand it
//   nothing, as changes made while the program was closed, which only a scan finds.
// - cloud(): the same verbs on the fake cloud's model, as another device would make them: write
//   and mkdir make the missing folders, remove puts the entry into the cloud's recycle bin, move
//   renames and re-parents by id. They answer the entry's server id ("" for remove).
// Beside them:
// - seedSynced({path: bytes}): the files on both sides with their records as after a sync (the
//   folders on the way get synced records too); answers path -> server id.
// - snapshot() of each side: path -> bytes for files, path -> "<folder>" for folders below the
//   roots, without the names the ignore rules pass over (the roots themselves left out).
// - runLocal(path) / runCloud(serverId): the task the engine would queue for a changed record
//   (a FromLocalTask of the path's record, or of its deleted record) or a push (a FromCloudTask),
//   each with a new cloud drive client and store and an empty listing, queued as a normal task;
//   they wait until it ended and the queue reported it, and answer its statuses in order.

#include "sync_world/recording_listener.h"

#include "fake_cloud/fake_cloud.h"
#include "new_sync/monitor/watch_event.h"
#include "new_sync/task/from_tasks.h"
#include "new_sync/task/run_failures.h"
#include "sync_tree/sync_tree.h"
#include "test_support/failing_file_system_ops.h"
#include "test_support/fake_object_store.h"
#include "test_support/fake_clock.h"

#include "lib_base/auth_service.h"
#include "lib_base/database/app_database.h"
#include "lib_base/link_device_storage.h"
#include "lib_base/settings_service.h"

#include <QMap>
#include <QTemporaryDir>

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace iw::test {

using TreeSnapshot = QMap<QString, QByteArray>;

class SyncWorld {
public:
    SyncWorld();
    ~SyncWorld();
    SyncWorld(const SyncWorld&) = delete;
    SyncWorld& operator=(const SyncWorld&) = delete;

    class LocalSide {
    public:
        explicit LocalSide(SyncWorld& world) : world_(world) {}
        void write(const QString& path, const QByteArray& bytes);
        void modify(const QString& path, const QByteArray& bytes);
        void remove(const QString& path);
        void move(const QString& from, const QString& to);
        void mkdir(const QString& path);
        // The disk path of a record path, and the bytes there.
        QString diskPath(const QString& path) const;
        QByteArray read(const QString& path) const;
        bool exists(const QString& path) const;
        TreeSnapshot snapshot() const;

    private:
        SyncWorld& world_;
    };

    class CloudSide {
    public:
        explicit CloudSide(SyncWorld& world) : world_(world) {}
        QString write(const QString& path, const QByteArray& bytes);
        QString modify(const QString& path, const QByteArray& bytes);
        void remove(const QString& path);
        QString move(const QString& from, const QString& to);
        QString mkdir(const QString& path);
        // The server id of the entry at the path, "" when none.
        QString idOf(const QString& path);
        // The names in the cloud's recycle bin.
        QStringList recycled();
        TreeSnapshot snapshot();

    private:
        SyncWorld& world_;
    };

    LocalSide& local() { return local_; }
    CloudSide& cloud() { return cloudSide_; }
    fake_cloud::FakeCloud& fakeCloud() { return fakeCloud_; }
    FakeClock& clock() { return clock_; }
    FakeObjectStore& objectStore() { return *objectStore_; }
    FailingFileSystemOps& files() { return files_; }
    const std::shared_ptr<RecordingListener>& listener() const { return listener_; }
    const QString& root() const { return root_; }
    // The folder holding the sync root (a test may check it is left alone).
    QString home() const { return home_.path(); }

    std::map<QString, QString> seedSynced(const std::map<QString, QByteArray>& files);
    // Runs the changes with the change intake deaf, as made while the program was closed.
    void whileClosed(const std::function<void()>& changes);

    // The shared objects of a task as the sync manager makes them; the callback records the
    // statuses of the task being run.
    file_sync::TaskContext newContext();
    std::vector<file_sync::SyncRunnableStatus> runLocal(const QString& path);
    std::vector<file_sync::SyncRunnableStatus> runCloud(const QString& serverId);
    // One FullSyncTask with the objects of newContext(), queued at high priority as the sync
    // manager queues it; waits until the queue reported its end and the cloud heard the
    // synchronous end. Answers its statuses in order.
    std::vector<file_sync::SyncRunnableStatus> fullSync();
    // The entries the last fullSync() left alone, as its result names them.
    const std::vector<file_sync::FailedEntry>& lastFailures() const { return lastFailures_; }
    // Queues the task and waits until it ended and the queue reported its last status.
    std::vector<file_sync::SyncRunnableStatus> runQueued(std::shared_ptr<file_sync::SingleSyncTask> task);
    // The record of a path, or the deleted record of it, or none.
    std::optional<file_sync::SyncRecord> recordOf(const QString& path) const;
    std::vector<file_sync::SyncRecord> records() const;
    // Statuses reported so far by the tasks of newContext(), in order.
    std::vector<file_sync::SyncRunnableStatus>& statuses() { return statuses_; }
    // The texts of the errors reported with failed statuses, in order.
    const QStringList& errors() const { return errors_; }

private:
    void intake(const file_sync::WatchEvent& event);
    void pointServerAddressesAt(const QString& baseUrl);

    FakeClock clock_;
    QTemporaryDir home_;
    QString root_;
    std::shared_ptr<AuthService> auth_;
    std::shared_ptr<LinkDeviceStorage> links_;
    std::shared_ptr<SettingsService> settings_;
    std::shared_ptr<db::AppDatabase> database_;
    fake_cloud::FakeCloud fakeCloud_;
    std::unique_ptr<FakeObjectStore> objectStore_;
    FailingFileSystemOps files_;
    std::shared_ptr<RecordingListener> listener_ = std::make_shared<RecordingListener>();
    std::vector<file_sync::SyncRunnableStatus> statuses_;
    std::vector<file_sync::FailedEntry> lastFailures_;
    QStringList errors_;
    bool closed_ = false;
    LocalSide local_{*this};
    CloudSide cloudSide_{*this};
};

}  // namespace iw::test
