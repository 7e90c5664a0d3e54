/*
 * Sets up a whole sync environment in one process, changes either side of it and runs real sync
 * tasks against it. Local verbs change the disk and then pass a watch event to intake(); cloud
 * verbs edit the fake cloud's model through withModel(). The run methods queue a task, wait for it
 * and cut its statuses out of the shared statuses_, which the callback from newContext() fills.
 * Much of the state is global to the process (registry, clock, environment, queue, HTTP client),
 * so the destructor has to undo it before the next world is made.
 */
#include "sync_world/sync_world.h"

#include "new_sync/task/full_sync_task.h"

#include "assistant/model/net/interceptor.h"
#include "new_sync/db/file_db_store.h"
#include "new_sync/db/time_util.h"
#include "new_sync/file_manager/sync_cache_folders.h"
#include "new_sync/monitor/file_change_manager.h"
#include "new_sync/msg/message_mediator.h"
#include "new_sync/net/cloud_mgr.h"
#include "new_sync/net/cloud_path_mapping.h"
#include "new_sync/utils/ignore_rules.h"
#include "new_sync/utils/sync_paths.h"
#include "oss_client/oss_http.h"
#include "test_support/run_task.h"
#include "test_support/wait_until.h"

#include "core/iw_error.h"
#include "lib_base/alog.h"
#include "lib_base/app_config.h"
#include "lib_base/app_meta.h"
#include "lib_base/database/app_database_connection.h"
#include "lib_base/dependency_registry.h"
#include "lib_base/http_exchange_logger.h"
#include "lib_base/http_manager.h"
#include "lib_base/interface_locale.h"
#include "lib_base/key_value_store.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdlib>
#include <ctime>
#include <stdexcept>

namespace iw::test {
namespace {

using namespace file_sync;

const QString passphrase = QStringLiteral("Tq1n7Yf3Dy3Hm0Rk");
// Both snapshots use this value for a folder, so a folder compares equal across the two sides and
// differs from an empty file.
const QByteArray folderMark = QByteArrayLiteral("<folder>");
// Bounds against a hang only: a full sync over many rows' trees, or a task with held requests,
// takes seconds in the sanitizer build on a loaded machine.
constexpr std::chrono::seconds kRunBound{60};

void installInterceptorsOnce() {
    static bool installed = false;
    // The client outlives a single world, so adding the interceptors for each one would stack them
    // and run each several times per request.
    if (installed) return;
    installed = true;
    http::HttpClient& client = HttpManager::_getInstance().client();
    client.addInterceptor(assistant::getInterceptor([](const QString&) {}));
    client.addInterceptor(httpExchangeLogger(aLogSink()));
}

void flushEvents() {
    // Several rounds, because handling one event may post another that has to be handled too.
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// "Note\x\a.note" gives "Note\x", and a bare root such as "Note" gives an empty string. Loops that
// climb with this stop once no "\" is left, which is at the root.
QString parentOf(const QString& path) { return path.section(QLatin1Char('\\'), 0, -2); }
QString nameOf(const QString& path) { return path.section(QLatin1Char('\\'), -1); }
std::string cloudPathOf(const QString& path) { return cloud_paths::platformPath2CloudPath(path).toStdString(); }

// Every later write gets a later whole second, so the classifier sees each change.
QDateTime nextFileTime() {
    // Static, so the count runs on across worlds: the first write of the process is stamped
    // 14:07:10.123, the next 14:07:11.123, even though the fake clock stands still.
    static qint64 second = 0;
    return QDateTime::fromMSecsSinceEpoch(std::chrono::duration_cast<std::chrono::milliseconds>(clock().now().time_since_epoch()).count(),
                                          Qt::UTC)
        .addSecs(++second);
}

void writeBytes(const QString& diskPath, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(diskPath).path());
    QFile file(diskPath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
        throw std::runtime_error("cannot write " + diskPath.toStdString());
    }
    // Closing flushes the bytes first; a flush after setFileTime() would replace the stamped time
    // with the real one.
    file.close();
    if (!file.open(QIODevice::ReadWrite) || !file.setFileTime(nextFileTime(), QFileDevice::FileModificationTime)) {
        throw std::runtime_error("cannot set the time of " + diskPath.toStdString());
    }
}

QString md5Of(const QByteArray& bytes) {
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}

}  // namespace

SyncWorld::SyncWorld() {
    setenv("TZ", "UTC", 1);
    // The C library need not notice a changed TZ until it is told to read it again.
    tzset();
    // The sync cache is the process's; each world starts without another's partial transfers.
    QDir(syncCacheFolder()).removeRecursively();
    // The store checks signatures against the date the cloud's answer carries, which is real.
    objectStore_ = std::make_unique<FakeObjectStore>(iw::clock());
    // Microseconds, hence the milliseconds times 1000. The object store was handed iw::clock()
    // before install() below, and moving its creation after that would give it the fake time.
    clock_.setNow(TimePoint(Microseconds(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9, 123), Qt::UTC).toMSecsSinceEpoch() * 1000)));
    clock_.install();
    setInterfaceLocale(QLocale(QStringLiteral("en_US")));
    AppMeta::init(QStringLiteral("1234"));
    auth_ = DependencyRegistry::instance().put(std::make_shared<AuthService>(home_.path()));
    // Each service is initialised to the end before the next one is made; all three keep their
    // data under the temporary home.
    runTask(auth_->init());
    links_ = DependencyRegistry::instance().put(std::make_shared<LinkDeviceStorage>(home_.path()));
    runTask(links_->init());
    settings_ = DependencyRegistry::instance().put(std::make_shared<SettingsService>(home_.path()));
    runTask(settings_->init());
    root_ = home_.path() + QStringLiteral("/Sync");
    // Only the constructor's effect is wanted: it makes the sync root and its six folders before
    // the settings point there.
    SyncTree tree(root_);
    settings_->setRootPath(root_);
    // The folder is found by user name alone, not through home_, so rows of an earlier world could
    // still lie in it.
    QDir(db::userDatabaseFolder(QStringLiteral("default"))).removeRecursively();
    db::setIsNewDatabase(false);
    database_ = std::make_shared<db::AppDatabase>(QStringLiteral("default"), db::DatabaseSettings{passphrase, {}});
    // The database is registered only once it is ready, so nothing that looks it up gets one still
    // opening.
    runTask(database_->ready());
    DependencyRegistry::instance().put(database_);
    installInterceptorsOnce();
    HttpManager::_getInstance().setBaseUrl(fakeCloud_.baseUrl());
    pointServerAddressesAt(fakeCloud_.baseUrl());
    // The roots have to be in the model before any verb looks up a cloud path below them. The
    // token leaves the lambda as its result, and the client gets it through auth_ afterwards.
    const std::string token = fakeCloud_.withModel([](fake_cloud::CloudModel& model) {
        model.seedSyncRoots();
        fake_cloud::CloudUser& user = model.addUser({.email = "a@b.c", .userName = "Ada", .fileServer = "oss"});
        return model.issueToken(user.userId);
    });
    auth_->setToken(QString::fromStdString(token));
    // The key pair and the bucket have to agree with upload.oss below, and CloudSide::snapshot()
    // names the same bucket when it reads uploaded content.
    objectStore_->addAccessKey("oss-test-id", "oss-test-secret");
    // Whatever OSS address is asked for, the answer is the fake store's origin. The lambda holds
    // its own copy of the origin, not the store.
    oss::OssHttp::setOriginMapForTests([origin = objectStore_->origin()](const QString&) { return origin; });
    fakeCloud_.withModel([](fake_cloud::CloudModel& model) {
        model.upload.fileServer = model.upload.apiServer = "0";
        model.upload.oss = {"test-bucket", "oss.example.test", "oss-test-id", "oss-test-secret"};
    });
    // Last, so the queue takes up work only when services, database and cloud are all in place;
    // the previous world's destructor left it cancelled.
    MessageMediator<SyncRunnable>::instance().restartSync();
}

SyncWorld::~SyncWorld() {
    // The queue stops first and its pending events are delivered, while the database and the
    // members that task callbacks write to still exist.
    MessageMediator<SyncRunnable>::instance().cancelSync();
    flushEvents();
    oss::OssHttp::setOriginMapForTests({});
    // The database is closed before it leaves the registry and before its folder is deleted.
    runTask(database_->close());
    DependencyRegistry::instance().remove<db::AppDatabase>({}, RemoveMode::force);
    QDir(db::userDatabaseFolder(QStringLiteral("default"))).removeRecursively();
    // Saves still under way write into the temporary home, which is deleted together with home_,
    // so they are waited for.
    runTask(auth_->userBox().lastSave().wait());
    runTask(settings_->settingsBox().lastSave().wait());
    DependencyRegistry::instance().remove<SettingsService>({}, RemoveMode::force);
    DependencyRegistry::instance().remove<LinkDeviceStorage>({}, RemoveMode::force);
    DependencyRegistry::instance().remove<AuthService>({}, RemoveMode::force);
    KeyValueStore::forgetOpenStoresForTests();
    QCoreApplication::sendPostedEvents();
    // The variable names a file in the temporary home, so the configuration is reloaded without it
    // before that folder goes.
    unsetenv("INKWARDEN_CONFIG");
    AppConfig::reload();
    // clock_ is destroyed with this object, so the process must stop using it first.
    setClock(nullptr);
}

void SyncWorld::pointServerAddressesAt(const QString& baseUrl) {
    // The configured public servers are the fake cloud too, so the address a task keeps for
    // its end after a sign-out (F::baseUrl) leads there and never out of the machine.
    QJsonObject config;
    for (const char* index : {"api.prodCnUrl", "api.prodComUrl", "api.testCnUrl", "api.testComUrl"}) config[QLatin1String(index)] = baseUrl;
    const QString file = home_.filePath(QStringLiteral("config.json"));
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(QJsonDocument(config).toJson()) < 0) throw std::runtime_error("cannot write the configuration");
    // The text has to be on disk and the variable set before reload() reads the configuration.
    out.close();
    setenv("INKWARDEN_CONFIG", QFile::encodeName(file).constData(), 1);
    AppConfig::reload();
}

void SyncWorld::intake(const WatchEvent& event) {
    // Only local changes pass here, so whileClosed() does not affect the cloud verbs. When open,
    // the event is handled to its end before the verb returns, and a test can look at the records
    // at once.
    if (closed_) return;
    runTask(FileChangeManager::instance().addFileChangeEvent(event));
}

void SyncWorld::whileClosed(const std::function<void()>& changes) {
    closed_ = true;
    try {
        changes();
    } catch (...) {
        // Restored on a throw as well, or later local changes would go unreported. An inner
        // whileClosed() also clears the flag, so calls are not to be nested.
        closed_ = false;
        throw;
    }
    closed_ = false;
}

QString SyncWorld::LocalSide::diskPath(const QString& path) const {
    // The replacement works on a copy: "Note\a.note" becomes "<root>/Note/a.note".
    return world_.root_ + QLatin1Char('/') + QString(path).replace(QLatin1Char('\\'), QLatin1Char('/'));
}

QByteArray SyncWorld::LocalSide::read(const QString& path) const {
    QFile file(diskPath(path));
    // A missing or unreadable file gives empty bytes just as an empty file does; exists() tells a
    // missing one apart.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool SyncWorld::LocalSide::exists(const QString& path) const { return QFileInfo::exists(diskPath(path)); }

void SyncWorld::LocalSide::write(const QString& path, const QByteArray& bytes) {
    // Folders the write makes reach the intake first, as the watcher reports them.
    QStringList made;
    // Climbs to the first folder that exists, or to the root, and prepends, so outer folders come
    // first. For "Note\x\y\a.note" with only "Note" on disk, the events are "Note\x", "Note\x\y"
    // and then the file.
    for (QString folder = parentOf(path); folder.contains(QLatin1Char('\\')) && !exists(folder); folder = parentOf(folder)) {
        made.prepend(folder);
    }
    for (const QString& folder : made) mkdir(folder);
    writeBytes(diskPath(path), bytes);
    world_.intake(WatchEvent::create(path, false));
}

void SyncWorld::LocalSide::modify(const QString& path, const QByteArray& bytes) {
    writeBytes(diskPath(path), bytes);
    world_.intake(WatchEvent::modify(path, true));
}

void SyncWorld::LocalSide::remove(const QString& path) {
    const QFileInfo info(diskPath(path));
    // Asked before the deletion, since the event needs to say whether it was a folder and the disk
    // cannot tell afterwards.
    const bool folder = info.isDir();
    if (folder) QDir(info.filePath()).removeRecursively();
    else QFile::remove(info.filePath());
    world_.intake(WatchEvent::remove(path, folder));
}

void SyncWorld::LocalSide::move(const QString& from, const QString& to) {
    const bool folder = QFileInfo(diskPath(from)).isDir();
    // Made directly on the disk, not through mkdir(), so the intake hears of the move alone and
    // not of new parent folders.
    QDir().mkpath(QFileInfo(diskPath(to)).path());
    if (!QDir().rename(diskPath(from), diskPath(to))) throw std::runtime_error("cannot move " + from.toStdString());
    world_.intake(WatchEvent::move(from, to, folder));
}

void SyncWorld::LocalSide::mkdir(const QString& path) {
    QDir().mkpath(diskPath(path));
    world_.intake(WatchEvent::create(path, true));
}

TreeSnapshot SyncWorld::LocalSide::snapshot() const {
    TreeSnapshot tree;
    QDirIterator it(world_.root_, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString disk = it.next();
        // The + 1 drops the slash after the root: with the root "/h/Sync", "/h/Sync/Note/a.note"
        // becomes "Note\a.note".
        const QString path = disk.mid(world_.root_.size() + 1).replace(QLatin1Char('/'), QLatin1Char('\\'));
        // A path without "\" lies directly in the sync root, which leaves out the six root
        // folders.
        if (!path.contains(QLatin1Char('\\')) || isFilter(path)) continue;
        QFile file(disk);
        tree.insert(path, it.fileInfo().isDir() ? folderMark : (file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray()));
    }
    return tree;
}

QString SyncWorld::CloudSide::write(const QString& path, const QByteArray& bytes) {
    // An existing entry is changed in place and keeps its id. idOf() and the calls that follow
    // each enter the model separately.
    if (!idOf(path).isEmpty()) return modify(path, bytes);
    return QString::fromStdString(world_.fakeCloud_.withModel([&](fake_cloud::CloudModel& model) {
        return model.addFileAt(cloudPathOf(path), bytes.toStdString()).id;
    }));
}

QString SyncWorld::CloudSide::modify(const QString& path, const QByteArray& bytes) {
    return QString::fromStdString(world_.fakeCloud_.withModel([&](fake_cloud::CloudModel& model) {
        fake_cloud::DriveEntry* entry = model.entryAt(cloudPathOf(path));
        if (!entry) throw std::runtime_error("no cloud entry at " + path.toStdString());
        // The bytes, md5 and size change together, so the entry keeps describing its content. The
        // bytes go into the model even for a file that was uploaded to the object store, and
        // snapshot() looks in the model first.
        model.objects[entry->objectKey] = bytes.toStdString();
        entry->md5 = md5Of(bytes).toStdString();
        entry->size = bytes.size();
        // Counted up instead of read from a clock, so two changes in a row get different times
        // even while the fake clock stands still.
        entry->updateTime += 1000;
        return entry->id;
    }));
}

void SyncWorld::CloudSide::remove(const QString& path) {
    world_.fakeCloud_.withModel([&](fake_cloud::CloudModel& model) {
        fake_cloud::DriveEntry* entry = model.entryAt(cloudPathOf(path));
        if (!entry) throw std::runtime_error("no cloud entry at " + path.toStdString());
        model.recycle(entry->id);
    });
}

QString SyncWorld::CloudSide::move(const QString& from, const QString& to) {
    return QString::fromStdString(world_.fakeCloud_.withModel([&](fake_cloud::CloudModel& model) {
        // The folders are made before the entry is looked up, so adding to the model cannot
        // disturb the pointer taken next. Only the parent's id is kept, as a copy.
        const std::string parentId = model.addFolders(cloudPathOf(parentOf(to))).id;
        fake_cloud::DriveEntry* entry = model.entryAt(cloudPathOf(from));
        if (!entry) throw std::runtime_error("no cloud entry at " + from.toStdString());
        // Only the parent and the name change; the id, the content and updateTime stay as they
        // were.
        entry->directoryId = parentId;
        entry->fileName = nameOf(to).toStdString();
        return entry->id;
    }));
}

QString SyncWorld::CloudSide::mkdir(const QString& path) {
    return QString::fromStdString(
        world_.fakeCloud_.withModel([&](fake_cloud::CloudModel& model) { return model.addFolders(cloudPathOf(path)).id; }));
}

QString SyncWorld::CloudSide::idOf(const QString& path) {
    return QString::fromStdString(world_.fakeCloud_.withModel([&](fake_cloud::CloudModel& model) {
        const fake_cloud::DriveEntry* entry = model.entryAt(cloudPathOf(path));
        // write() relies on the empty answer to tell a new path from an existing one.
        return entry ? entry->id : std::string();
    }));
}

QStringList SyncWorld::CloudSide::recycled() {
    QStringList names;
    world_.fakeCloud_.withModel([&](fake_cloud::CloudModel& model) {
        for (const fake_cloud::DriveEntry& entry : model.recycleBin) names << QString::fromStdString(entry.fileName);
    });
    return names;
}

TreeSnapshot SyncWorld::CloudSide::snapshot() {
    // The entries are copied under the model's lock and named outside it. A wait polls the
    // snapshot back to back, and the cloud's handlers need the same lock: held while the names
    // were made, it left them waiting for seconds on an idle machine, since the polling thread
    // takes it again before a woken handler runs.
    struct Entry {
        QString cloudPath;
        bool isFolder = false;
        std::string objectKey;
        std::optional<std::string> bytes;  // as the model stores them, if it does
    };
    const std::vector<Entry> entries = world_.fakeCloud_.withModel([](fake_cloud::CloudModel& model) {
        std::vector<Entry> copied;
        for (const fake_cloud::DriveEntry& entry : model.entries) {
            Entry& copy = copied.emplace_back(Entry{QString::fromStdString(model.pathOf(entry)), entry.isFolder, entry.objectKey, {}});
            // An optional keeps "not stored in the model" apart from "stored but empty"; only the
            // first sends the lookup below to the object store.
            if (const auto stored = model.objects.find(entry.objectKey); !entry.isFolder && stored != model.objects.end())
                copy.bytes = stored->second;
        }
        return copied;
    });
    TreeSnapshot tree;
    for (const Entry& entry : entries) {
        // A path outside the roots (the cloud's top folders) shows only when it holds a "\";
        // looked at first, since naming it throws, and each exception records its stack.
        if (!cloud_paths::underCloudRoot(entry.cloudPath) && !entry.cloudPath.contains(QLatin1Char('\\'))) continue;
        QString path;
        try {
            path = cloud_paths::cloudPath2PlatformPath(entry.cloudPath);
        } catch (const SyncException&) {
            path = entry.cloudPath;  // an unsafe name shows as the cloud has it
        }
        // The same filter as the local snapshot, so that the two maps can be compared directly.
        if (!path.contains(QLatin1Char('\\')) || localRoots().contains(path) || isFilter(path)) continue;
        // Uploaded content lies in the object store under the entry's key.
        const QByteArray bytes = entry.isFolder ? folderMark
                                 : entry.bytes ? QByteArray::fromStdString(*entry.bytes)
                                               : world_.objectStore_->object("test-bucket", entry.objectKey).value_or(QByteArray());
        // Content found neither in the model nor in the store shows as empty bytes. The map holds
        // one value per path, so of two entries with the same path the later one shows.
        tree.insert(path, bytes);
    }
    return tree;
}

std::map<QString, QString> SyncWorld::seedSynced(const std::map<QString, QByteArray>& files) {
    std::map<QString, QString> ids;
    const FileSyncInfoDao dao = FileSyncInfoDao::current();
    const auto put = [&](const QString& path, bool isFile, const QString& serverId, const QByteArray& bytes) {
        // Files in the same folder each try to record it, and only the first does. A path that
        // already has a record keeps it unchanged.
        if (runTask(dao.loadByPath(path))) return;
        SyncCompanion companion;
        companion.path = std::optional<QString>(path);
        // Both paths are the same, as for an entry that has not moved since its last sync.
        companion.lastPath = std::optional<QString>(path);
        companion.serverId = std::optional<QString>(serverId);
        companion.isFile = isFile;
        companion.eventType = std::optional<db::FileEventType>(db::FileEventType::cloud);
        companion.eventTime = time_util::utcTime();
        if (isFile) {
            // Size and time are read back from the disk after the write, so the record matches
            // what a later scan finds there.
            const QFileInfo info(local_.diskPath(path));
            companion.lastMd5 = std::optional<QString>(md5Of(bytes));
            companion.lastSize = std::optional<std::int64_t>(info.size());
            companion.lastModified = std::optional<QDateTime>(info.lastModified().toUTC());
        }
        runTask(dao.insertOne(companion));
    };
    for (const auto& [path, bytes] : files) {
        // Written past local_.write(), so the intake hears nothing; put() makes the records
        // instead.
        writeBytes(local_.diskPath(path), bytes);
        ids[path] = cloudSide_.write(path, bytes);
        QStringList folders;
        // Outermost folder first, without the root: "Note\x\y\a.note" records "Note\x", then
        // "Note\x\y", then the file.
        for (QString folder = parentOf(path); folder.contains(QLatin1Char('\\')); folder = parentOf(folder)) folders.prepend(folder);
        for (const QString& folder : folders) put(folder, false, cloudSide_.idOf(folder), {});
        put(path, true, ids[path], bytes);
    }
    return ids;
}

TaskContext SyncWorld::newContext() {
    TaskContext context;
    context.cloudMgr = std::make_shared<CloudMgr>([] { return QStringLiteral("code-1"); });
    context.store = std::make_shared<FileDBStore>(FileDBStore::current());
    context.listener = listener_;
    // Captures this, so the callback may run only while the world lives. Every status is kept, but
    // a text is added to errors_ only when an error came along, so the two lists do not match by
    // index.
    context.callback = [this](SyncRunnableStatus status, std::exception_ptr error) {
        statuses_.push_back(status);
        if (!error) return;
        QString text = errorText(error);
        // Rethrown only to learn its type: an HTTP error gets its status code appended, and any
        // other keeps the plain text.
        try {
            std::rethrow_exception(error);
        } catch (const SyncHttpException& http) {
            text += QStringLiteral(" (HTTP %1)").arg(http.statusCode());
        } catch (...) {
        }
        errors_ << text;
    };
    context.listing = std::make_shared<CloudListing>();
    return context;
}

std::optional<SyncRecord> SyncWorld::recordOf(const QString& path) const {
    const FileSyncInfoDao dao = FileSyncInfoDao::current();
    // A live record wins over a deleted one that last had the same path. If several deleted
    // records share the path, the first one loaded is taken.
    if (std::optional<SyncRecord> live = runTask(dao.loadByPath(path))) return live;
    const SyncRecords deleted = runTask(dao.loadByLastPath(path));
    if (deleted.empty()) return std::nullopt;
    return deleted.front();
}

std::vector<SyncRecord> SyncWorld::records() const { return runTask(FileSyncInfoDao::current().loadAll()); }

std::vector<SyncRunnableStatus> SyncWorld::runLocal(const QString& path) {
    const std::optional<SyncRecord> record = recordOf(path);
    if (!record) throw std::runtime_error("no record of " + path.toStdString());
    // recordOf() also finds deleted records, which is how a local removal gets its task.
    return runQueued(FileSyncDataExt::createTask(*record, newContext()));
}

std::vector<SyncRunnableStatus> SyncWorld::runCloud(const QString& serverId) {
    // Only the id is filled in, as in a push; the task has to learn the rest from the cloud.
    CloudResult entry;
    entry.serverId = serverId;
    return runQueued(PathCloudResult::createTask(entry, newContext()));
}

std::vector<SyncRunnableStatus> SyncWorld::fullSync() {
    // statuses_ grows over the whole life of the world. With 5 statuses there already, the search
    // and the answer start at index 5; otherwise an earlier manual_success would end the wait at
    // once.
    const std::size_t first = statuses_.size();
    const TaskContext context = newContext();
    const auto task = std::make_shared<FullSyncTask>(context.cloudMgr, context.store, context.listener, context.callback);
    const auto ended = [&] {
        for (std::size_t i = first; i < statuses_.size(); ++i) {
            if (statuses_[i] == SyncRunnableStatus::manual_success || statuses_[i] == SyncRunnableStatus::manual_failed) return true;
        }
        return false;
    };
    MessageMediator<SyncRunnable>& queue = MessageMediator<SyncRunnable>::instance();
    queue.addHighPrioritySyncTask(task);
    flushEvents();
    // Both are needed: the final status may be reported while the queue still counts the task as
    // pending.
    if (!waitUntil([&] { return ended() && queue.pending() == 0; }, kRunBound)) {
        throw std::runtime_error("the full sync did not end");
    }
    // The task's own end comes separately from the final status, and failedEntries() is read only
    // after it.
    if (!waitUntil([&] { return task->hasEnded(); })) throw std::runtime_error("the synchronous end did not come");
    flushEvents();
    lastFailures_ = task->failedEntries();
    return {statuses_.begin() + static_cast<std::ptrdiff_t>(first), statuses_.end()};
}

// The task has to carry a context from newContext(), or its statuses do not reach statuses_ and
// are missing from the answer.
std::vector<SyncRunnableStatus> SyncWorld::runQueued(std::shared_ptr<SingleSyncTask> task) {
    const std::size_t first = statuses_.size();
    MessageMediator<SyncRunnable>& queue = MessageMediator<SyncRunnable>::instance();
    queue.addNormalSyncTask(task);
    flushEvents();  // the message reaches the queue
    // Waiting for the queue as well as the task lets the last status arrive before the slice is
    // taken.
    if (!waitUntil([&] { return task->isFinished() && queue.pending() == 0; }, kRunBound)) {
        throw std::runtime_error("the task did not end");
    }
    flushEvents();
    return {statuses_.begin() + static_cast<std::ptrdiff_t>(first), statuses_.end()};
}

}  // namespace iw::test
