/*
 * Turns raw watcher events below the sync root into create, modify, delete and move events and
 * hands them to FileChangeManager or to the handOver_ callback. start() opens a source, and
 * onRawEvent drops what is ignored and sorts the rest. Creates and deletes first wait in two
 * buffers to be paired as a rename; unpaired ones then join the modifies in pendingEvents_ until
 * their path is quiet. Moves skip both waits. FileWatchEventFilter is asked before hand-over, so
 * that announced engine writes do not pass for user changes. stop() and a lost root empty all
 * three lists.
 */
#include "new_sync/monitor/directory_watch_service.h"

#include "new_sync/auto_sync_wake.h"
#include "new_sync/file_manager/disk_tree.h"
#include "new_sync/monitor/file_change_manager.h"
#include "new_sync/monitor/file_watch_event_filter.h"
#include "new_sync/utils/ignore_rules.h"
#include "new_sync/utils/record_path_rules.h"
#include "new_sync/utils/sync_paths.h"

#include "dir_watch/inotify_watcher.h"
#include "lib_base/alog.h"
#include "lib_base/guarded_context.h"
#include "lib_base/local_paths.h"
#include "lib_base/sync_directory/disk_worker.h"
#include "lib_base/sync_directory/sync_directory_globals.h"
#include "lib_base/util.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>

#include <algorithm>

namespace iw::file_sync {

using dir_watch::RawEvent;

// A one-shot timer of an entry. Destroying it cancels it; it may be destroyed from inside its
// own timeout, so the timer object itself goes later.
struct DirectoryWatchService::Countdown {
    // The countdown runs from construction. The context object bounds the connection: once it is
    // destroyed, the action is no longer called.
    Countdown(std::chrono::milliseconds delay, QObject* context, std::function<void()> action) : timer(clock().createTimer()) {
        QObject::connect(timer.get(), &Timer::timeout, context, std::move(action));
        timer->start(delay);
    }
    ~Countdown() {
        timer->stop();
        timer.release()->deleteLater();
    }
    std::unique_ptr<Timer> timer;
};

namespace {

QString kindName(RawEvent::Kind kind) {
    switch (kind) {
    case RawEvent::Kind::create: return QStringLiteral("create");
    case RawEvent::Kind::modify: return QStringLiteral("modify");
    case RawEvent::Kind::delete_: return QStringLiteral("delete");
    case RawEvent::Kind::move: return QStringLiteral("move");
    case RawEvent::Kind::overflow: return QStringLiteral("overflow");
    case RawEvent::Kind::rootLost: return QStringLiteral("rootLost");
    case RawEvent::Kind::watchLimit: return QStringLiteral("watchLimit");
    }
    return QStringLiteral("unknown");
}

// For a delete the line prints isDirectory=false whatever the raw flag holds, while normalizeEvent
// passes the flag on. Do not judge the pairing of a delete from this log.
void logRawIoEvent(const RawEvent& raw) {
    QString line = QStringLiteral("[io.watch.raw] type=") + kindName(raw.kind) + QStringLiteral(" path=") + raw.path;
    if (raw.kind == RawEvent::Kind::move) line += QStringLiteral(" destination=") + raw.destination;
    if (raw.kind == RawEvent::Kind::modify) line += QStringLiteral(" contentChanged=") + util::boolText(raw.contentChanged);
    line += QStringLiteral(" isDirectory=") + util::boolText(raw.kind != RawEvent::Kind::delete_ && raw.isDirectory);
    ALog(line);
}

// Compares the exact spelling, so Note.md and note.md are two entries. Searches that must see them
// as one use equalsIgnoreCase instead.
template <class List>
auto findPath(List& entries, const QString& path) {
    return std::find_if(entries.begin(), entries.end(), [&](const auto& entry) { return entry.path == path; });
}

QString parentFolder(const QString& path) { return recordPathRules().dirname(path); }

// The disk path of a record path below the root.
QString onDisk(const QString& root, const QString& relative) { return root + u'/' + QString(relative).replace(u'\\', u'/'); }

FileWatchEventType filterType(WatchEvent::Kind kind) {
    switch (kind) {
    case WatchEvent::Kind::create: return FileWatchEventType::create;
    case WatchEvent::Kind::modify: return FileWatchEventType::modify;
    case WatchEvent::Kind::delete_: return FileWatchEventType::delete_;
    case WatchEvent::Kind::move: return FileWatchEventType::move;
    }
    return FileWatchEventType::create;
}

}  // namespace

DirectoryWatchService& DirectoryWatchService::instance() {
    static DirectoryWatchService* service = new DirectoryWatchService();  // lives as long as the process
    return *service;
}

DirectoryWatchService::~DirectoryWatchService() = default;

// Takes effect at the next start() that opens a source; a running source stays as it is.
void DirectoryWatchService::setSourceFactory(SourceFactory factory) { sourceFactory_ = std::move(factory); }

// Once set, the callback gets the events in place of FileChangeManager, not in addition to it.
void DirectoryWatchService::setHandOver(HandOver handOver) { handOver_ = std::move(handOver); }

// Does nothing when the same root is already watched. Otherwise the old watch is ended first, so a
// changed sync path moves the watch. If the new root is no folder, the service is left stopped.
QCoro::Task<> DirectoryWatchService::start() {
    const QString root = util::resolveSyncPath();
    if (watchRoot_ == root && source_) co_return;
    co_await stop();
    if (!QFileInfo(root).isDir()) {
        ALog(QStringLiteral("DirectoryWatchService start() root not exists: ") + root, ALogMode::warning);
        co_return;
    }
    // The handlers below keep this number. stop(), a lost root and the next start() change
    // generation_, so a late call from an earlier source no longer matches and is dropped.
    const std::uint64_t generation = ++generation_;
    overflowReported_ = false;
    limitRescan_.reset();
    // Until the raw layer has every watch in place, nothing is let through.
    ignoreUntil_ = TimePoint::max();
    watchRoot_ = root;
    try {
        source_ = sourceFactory_ ? sourceFactory_() : std::make_unique<dir_watch::InotifyWatcher>();
        const QPointer<DirectoryWatchService> self(this);
        dir_watch::RawWatchSource::Handlers handlers;
        handlers.onEvent = [self, generation](const RawEvent& raw) {
            if (self && self->generation_ == generation) self->onRawEvent(raw);
        };
        handlers.onReady = [self, generation, root] {
            if (!self || self->generation_ != generation) return;
            // Replaces the unlimited ignore with a short one counted from now, so that events
            // still arriving right after the watches are set do not count as changes.
            self->ignoreUntil_ = clock().now() + std::chrono::duration_cast<Microseconds>(kStartupIgnore);
            ALog(QStringLiteral("DirectoryWatchService started: ") + root + QStringLiteral(" (startup ignore %1ms)").arg(kStartupIgnore.count()));
        };
        source_->start(root, std::move(handlers));
    } catch (const std::exception& error) {
        ALog(QStringLiteral("DirectoryWatchService start() failed: ") + QString::fromUtf8(error.what()), ALogMode::error);
        // Back to the stopped state. If source_ and watchRoot_ stayed set, the next start() for
        // this root would return at once and nothing would be watched.
        source_.reset();
        watchRoot_.reset();
        ignoreUntil_.reset();
    }
}

QCoro::Task<> DirectoryWatchService::stop() {
    // Raised before the source is stopped, so that an event it delivers while stopping is already
    // out of date.
    ++generation_;
    if (source_) source_->stop();
    source_.reset();
    watchRoot_.reset();
    ignoreUntil_.reset();
    limitRescan_.reset();
    clearPending();
    co_return;
}

// Destroying the entries also cancels their countdowns, so no buffered event of an ended watch is
// dispatched later.
void DirectoryWatchService::clearPending() {
    pendingEvents_.clear();
    bufferedDeletes_.clear();
    bufferedCreates_.clear();
}

// Needs watchRoot_ to be set, which onRawEvent checks before calling. It is reached before the
// startup ignore is tested, so a fault during startup is still handled.
void DirectoryWatchService::onFault(const RawEvent& raw) {
    switch (raw.kind) {
    case RawEvent::Kind::overflow:
        if (overflowReported_) return;
        overflowReported_ = true;
        ALog(QStringLiteral("DirectoryWatchService lost events (queue overflow), rescan requested: ") + *watchRoot_, ALogMode::warning);
        emit rescanRequested();
        return;
    case RawEvent::Kind::watchLimit: {
        // The timer doubles as the mark that the limit was reported: further reports neither log
        // again nor restart the interval.
        if (limitRescan_) return;
        ALog(QStringLiteral("DirectoryWatchService watch limit reached, raise fs.inotify.max_user_watches; rescan every %1 s: ")
                     .arg(kLimitRescanInterval.count()) +
                 *watchRoot_,
             ALogMode::warning);
        limitRescan_ = clock().createTimer(this);
        connect(limitRescan_.get(), &Timer::timeout, this, &DirectoryWatchService::rescanRequested);
        limitRescan_->startRepeating(kLimitRescanInterval);
        return;
    }
    case RawEvent::Kind::rootLost: {
        ALog(QStringLiteral("DirectoryWatchService root lost, watch ended and pending events dropped: ") + *watchRoot_, ALogMode::warning);
        ++generation_;
        // The source delivered this event; it goes once the delivery is over.
        std::shared_ptr<dir_watch::RawWatchSource> ended(source_.release());
        QMetaObject::invokeMethod(this, [ended] { ended->stop(); }, Qt::QueuedConnection);
        watchRoot_.reset();
        ignoreUntil_.reset();
        limitRescan_.reset();
        clearPending();
        // Emitted after the state is cleared: a slot that calls start() straight away finds no
        // source_ and can open a new watch.
        emit rescanRequested();
        return;
    }
    default: return;
    }
}

void DirectoryWatchService::onRawEvent(const RawEvent& raw) {
    logRawIoEvent(raw);
    if (!watchRoot_) return;
    if (raw.kind == RawEvent::Kind::overflow || raw.kind == RawEvent::Kind::watchLimit || raw.kind == RawEvent::Kind::rootLost) {
        onFault(raw);
        return;
    }
    if (ignoreUntil_ && clock().now() < *ignoreUntil_) return;
    if (syncDirectoryMigrating) return;
    const std::optional<QString> path = toRelative(raw.path);
    if (!path) return;
    AutoSyncWake::notifyUserFileActivity();
    std::optional<QString> destination;
    if (raw.kind == RawEvent::Kind::move) destination = toRelative(raw.destination);
    const std::optional<WatchEvent> event = normalizeEvent(raw, *path, destination);
    if (!event) return;
    switch (event->kind) {
    case WatchEvent::Kind::move: dispatchMove(*event); break;
    case WatchEvent::Kind::delete_: handleDelete(*event); break;
    case WatchEvent::Kind::create: handleCreate(*event); break;
    // A rename that changes only the case can also show up as a modify under the new spelling, so
    // this is tried before the event is queued.
    case WatchEvent::Kind::modify:
        if (!tryDispatchCaseOnlyRename(event->path, event->isDirectory)) scheduleDispatch(*event);
        break;
    }
}

// Gives the normalized record path, or nothing for the root itself, a path outside it, an editor's
// lock or temp file, and a path outside the selected folders. Both live events and the scan of a
// new folder pass through here, so they follow the same rules.
std::optional<QString> DirectoryWatchService::toRelative(const QString& absolute) const {
    if (!watchRoot_) return std::nullopt;
    const std::optional<QString> below = recordPathBelow(*watchRoot_, absolute);
    if (!below || below->isEmpty()) return std::nullopt;
    const QString relative = normalizePath(*below);
    if (isEditorLockOrTempFile(recordPathRules().basename(relative))) return std::nullopt;
    if (!containerInSelectedDir(relative)) return std::nullopt;
    return relative;
}

std::optional<WatchEvent> DirectoryWatchService::normalizeEvent(const RawEvent& raw, const QString& path,
                                                                const std::optional<QString>& destination) const {
    switch (raw.kind) {
    case RawEvent::Kind::move:
        // A move keeps its kind only when its target is watched too. If the target is outside the
        // root or ignored, the item is gone as far as the sync is concerned, and the move becomes
        // a delete.
        if (destination) return WatchEvent::move(path, *destination, raw.isDirectory);
        return WatchEvent::remove(path, raw.isDirectory);
    case RawEvent::Kind::delete_: return WatchEvent::remove(path, raw.isDirectory);
    case RawEvent::Kind::modify:
        // A modified folder carries no content of its own to sync; changes to its children come as
        // events with their own paths.
        if (raw.isDirectory) return std::nullopt;
        return WatchEvent::modify(path, raw.contentChanged);
    case RawEvent::Kind::create: return WatchEvent::create(path, raw.isDirectory);
    default: return std::nullopt;
    }
}

// Looks for the other half of a rename and takes it out of the buffer. An entry from the same
// folder is preferred; failing that, a single buffered entry is accepted from any folder. Example:
// with only docs\a.md deleted, a create of img\a.md pairs as a move. With deletes from two other
// folders buffered, nothing is paired.
std::optional<WatchEvent> DirectoryWatchService::takeMatching(Entries& buffered, const WatchEvent& event) {
    // A delete and a create pair only when both are files or both folders: a folder removed and
    // a file made beside it are two changes, never a rename.
    const QString folder = parentFolder(event.path);
    const auto sameKind = [&](const Entry& entry) { return entry.event.isDirectory == event.isDirectory; };
    auto match = std::find_if(buffered.begin(), buffered.end(),
                              [&](const Entry& entry) { return sameKind(entry) && equalsIgnoreCase(parentFolder(entry.path), folder); });
    if (match == buffered.end() && buffered.size() == 1 && sameKind(buffered.front())) match = buffered.begin();
    if (match == buffered.end()) return std::nullopt;
    WatchEvent taken = match->event;
    buffered.erase(match);
    return taken;
}

// Holds a create or delete for kPairWindow while its other half may still come. Left unpaired, it
// goes on to scheduleDispatch and waits kDebounce as well. The countdown keeps a pointer to the
// list, so the list passed in must be a member of the service.
void DirectoryWatchService::buffer(Entries& buffered, const WatchEvent& event) {
    const QString path = event.path;
    Entries* list = &buffered;
    auto timer = std::make_unique<Countdown>(kPairWindow, this, [this, list, path] {
        const auto entry = findPath(*list, path);
        if (entry == list->end()) return;
        // Copied first, because the erase destroys the entry and with it the countdown whose
        // action is running.
        const WatchEvent due = entry->event;
        list->erase(entry);
        scheduleDispatch(due);
    });
    // A second event for the same path replaces the first and restarts the window; replacing the
    // timer cancels the old one.
    const auto earlier = findPath(buffered, path);
    if (earlier != buffered.end()) {
        earlier->event = event;
        earlier->timer = std::move(timer);
    } else {
        buffered.push_back(Entry{path, event, std::move(timer)});
    }
}

// A create or delete the engine announced is dropped before any pairing: paired with another
// change it would pass for the user's rename. Its raw event may come late (a move to the trash
// is a delete only once the wait for its other half is over), behind engine writes elsewhere.
void DirectoryWatchService::handleCreate(const WatchEvent& event) {
    if (consumeEngineWriteFilter(event)) return;
    // The usual order of a rename: old.md is deleted, then new.md is created beside it, and one
    // move from old.md to new.md goes out. The buffered delete is used up and is not sent as well.
    if (const std::optional<WatchEvent> deleted = takeMatching(bufferedDeletes_, event)) {
        ALog(QStringLiteral("DirectoryWatchService rename: ") + deleted->path + QStringLiteral(" -> ") + event.path);
        dispatchImmediately(WatchEvent::move(deleted->path, event.path, event.isDirectory));
        return;
    }
    if (tryDispatchCaseOnlyRename(event.path, event.isDirectory)) return;
    buffer(bufferedCreates_, event);
}

// Mirrors handleCreate for the case that the create came first. The deleted path is the source of
// the move and the buffered create its destination.
void DirectoryWatchService::handleDelete(const WatchEvent& event) {
    if (consumeEngineWriteFilter(event)) return;
    if (const std::optional<WatchEvent> created = takeMatching(bufferedCreates_, event)) {
        ALog(QStringLiteral("DirectoryWatchService rename(reverse): ") + event.path + QStringLiteral(" -> ") + created->path);
        dispatchImmediately(WatchEvent::move(event.path, created->path, created->isDirectory));
        return;
    }
    buffer(bufferedDeletes_, event);
}

bool DirectoryWatchService::tryDispatchCaseOnlyRename(const QString& path, bool isDirectory) {
    std::optional<QString> peer;
    for (const Entries* list : {&bufferedCreates_, &pendingEvents_}) {
        const auto found = std::find_if(list->begin(), list->end(),
                                        [&](const Entry& entry) { return entry.path != path && equalsIgnoreCase(entry.path, path); });
        if (found != list->end()) {
            peer = found->path;
            break;
        }
    }
    if (!peer) return false;
    // On a case-sensitive disk both spellings can exist as two entries: then this is no rename.
    const bool pathExists = exactNameExists(path);
    const bool peerExists = exactNameExists(*peer);
    if (pathExists && peerExists) return false;
    // The spelling on disk is the target and the other one the source, whichever event came first.
    // When neither is there, the path of the current event counts as the newer name.
    const QString target = pathExists ? path : peerExists ? *peer : path;
    const QString source = target == path ? *peer : path;
    if (source == target) return false;
    ALog(QStringLiteral("DirectoryWatchService rename(case): ") + source + QStringLiteral(" -> ") + target);
    dispatchMove(WatchEvent::move(source, target, isDirectory));
    return true;
}

// Reads the names from the parent folder instead of asking whether the path exists: a disk that
// ignores case would say yes to both spellings. Hidden and system entries are listed too, so dot
// files are found.
bool DirectoryWatchService::exactNameExists(const QString& path) const {
    if (!watchRoot_) return false;
    const QFileInfo absolute(onDisk(*watchRoot_, path));
    const QDir parent = absolute.dir();
    if (!parent.exists()) return false;
    const QStringList names = parent.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    return names.contains(absolute.fileName(), Qt::CaseSensitive);
}

// Waiting events for either name are dropped first. Otherwise a create or delete queued earlier
// would be dispatched after the move and contradict it.
void DirectoryWatchService::dispatchMove(const WatchEvent& move) {
    cancelRelatedForPath(move.path);
    cancelRelatedForPath(move.destination);
    dispatchImmediately(move);
}

// Ignores case, so that a case-only rename clears the entries under both spellings. Erasing an
// entry cancels its countdown.
void DirectoryWatchService::cancelRelatedForPath(const QString& path) {
    for (Entries* list : {&bufferedDeletes_, &bufferedCreates_, &pendingEvents_})
        std::erase_if(*list, [&](const Entry& entry) { return equalsIgnoreCase(entry.path, path); });
}

// Used for moves, which need no quiet time. The engine filter is asked here because a paired or
// case-only move exists as a move only from this point on.
void DirectoryWatchService::dispatchImmediately(const WatchEvent& move) {
    if (syncDirectoryMigrating || consumeEngineWriteFilter(move)) return;
    handOver(move);
}

void DirectoryWatchService::scheduleDispatch(const WatchEvent& event) {
    // A create may have waited in the pair buffer, and an entry with the other spelling may have
    // been queued meanwhile, so the check is made again.
    if (event.kind == WatchEvent::Kind::create && tryDispatchCaseOnlyRename(event.path, event.isDirectory)) return;
    const QString path = event.path;
    // Each further event for the path starts the wait afresh, so a file written in many steps is
    // handed over once, after kDebounce without an event.
    auto timer = std::make_unique<Countdown>(kDebounce, this, [this, path] { onDebounced(path); });
    const auto earlier = findPath(pendingEvents_, path);
    if (earlier != pendingEvents_.end()) {
        earlier->event = event;  // the latest event for a path wins, whatever its kind
        earlier->timer = std::move(timer);
    } else {
        pendingEvents_.push_back(Entry{path, event, std::move(timer)});
    }
}

void DirectoryWatchService::onDebounced(const QString& path) {
    const auto entry = findPath(pendingEvents_, path);
    if (entry == pendingEvents_.end()) return;
    // Copied before the erase, which destroys the entry and the countdown that called this method.
    const WatchEvent event = entry->event;
    pendingEvents_.erase(entry);
    if (syncDirectoryMigrating) return;
    // A create or modify whose target has vanished during the wait has nothing left to read. A
    // delete is exempt, since a missing path is what it reports.
    if (event.kind != WatchEvent::Kind::delete_ && !targetStillExists(event)) {
        ALog(QStringLiteral("DirectoryWatchService drop stale ") + event.kindName() + QStringLiteral(": ") + event.path);
        return;
    }
    dispatchCreateOrEvent(event);
}

bool DirectoryWatchService::targetStillExists(const WatchEvent& event) const {
    if (!watchRoot_) return false;
    const QString relative = event.kind == WatchEvent::Kind::move ? event.destination : event.path;
    return QFileInfo::exists(onDisk(*watchRoot_, relative));
}

// For a modify this is the first time the engine filter is asked; creates and deletes were already
// checked on arrival.
void DirectoryWatchService::dispatchCreateOrEvent(const WatchEvent& event) {
    if (consumeEngineWriteFilter(event)) return;
    handOver(event);
    // The folder is handed over before the scan starts, so its own create comes ahead of those of
    // its contents. The scan is needed because inotify watches single folders: what was put into a
    // new one before its watch existed raises no event.
    if (event.kind == WatchEvent::Kind::create && event.isDirectory) startDetached(dispatchDirectoryTreeCreates(event.path));
}

// The folder name is taken by value because the coroutine runs on after its caller has returned; a
// reference could dangle after the co_await.
QCoro::Task<> DirectoryWatchService::dispatchDirectoryTreeCreates(QString folder) {
    if (!watchRoot_ || syncDirectoryMigrating) co_return;
    const QString root = *watchRoot_;
    const QString absolute = onDisk(root, folder);
    if (!QFileInfo(absolute).isDir()) {
        ALog(QStringLiteral("DirectoryWatchService scan create dir skipped, not exists: ") + folder);
        co_return;
    }
    // The service may be destroyed while the listing runs on the disk worker, so members may be
    // touched after the co_await only once this pointer has been checked.
    const QPointer<DirectoryWatchService> self(this);
    auto listing = disk_worker::onDiskWorker([absolute] { return disk_tree::listRecursively(absolute); });
    auto listed = co_await listing;
    if (!self) co_return;
    if (listed.error) {
        try {
            std::rethrow_exception(listed.error);
        } catch (const std::exception& error) {
            ALog(QStringLiteral("DirectoryWatchService scan create dir failed: ") + folder + u' ' + QString::fromUtf8(error.what()),
                 ALogMode::error);
        }
        co_return;
    }
    int emitted = 0;
    for (const disk_tree::TreeEntry& entry : *listed.value) {
        if (syncDirectoryMigrating) co_return;
        // An ended watch is caught as well: an empty watchRoot_ is unequal to any root.
        if (watchRoot_ != root) co_return;  // the watch moved on meanwhile
        if (entry.type != EntryType::file && entry.type != EntryType::directory) continue;
        const std::optional<QString> relative = toRelative(entry.path);
        // Skips ignored entries, and the folder itself, whose create has already gone out.
        if (!relative || *relative == folder) continue;
        const WatchEvent create = WatchEvent::create(*relative, entry.type == EntryType::directory);
        // Files the engine wrote into the new folder are left out one by one; the others are still
        // reported.
        if (consumeEngineWriteFilter(create)) continue;
        handOver(create);
        ++emitted;
    }
    ALog(QStringLiteral("DirectoryWatchService scan create dir done: ") + folder + QStringLiteral(" emitted=%1 listed=%2").arg(emitted).arg(listed.value->size()));
}

// Returns true when the engine announced this change, and the caller must then drop the event. A
// move is looked up by its destination, the other kinds by their path.
bool DirectoryWatchService::consumeEngineWriteFilter(const WatchEvent& event) const {
    const QString path = event.kind == WatchEvent::Kind::move ? event.destination : event.path;
    if (!FileWatchEventFilter::instance().consumeFilter(path, filterType(event.kind))) return false;
    ALog(QStringLiteral("DirectoryWatchService filtered engine write ") + event.kindName() + QStringLiteral(": ") + path);
    return true;
}

void DirectoryWatchService::handOver(const WatchEvent& event) {
    if (handOver_) {
        handOver_(event);
        return;
    }
    // Not awaited, yet the order is kept: addFileChangeEvent lets each event wait for the one
    // before it, so events are handled in the order of these calls.
    startDetached(FileChangeManager::instance().addFileChangeEvent(event));
}

}  // namespace iw::file_sync
