#pragma once
// DirectoryWatchService: watches the sync folder and turns its raw notifications into clean
// changes for the change intake. It drops noise (the first second after a start, everything
// while syncDirectoryMigrating is set, the root itself, paths outside the six root folders,
// ignored names, folder modifies, the engine's own writes), pairs a delete and a create within
// 500 ms into a move, recognises case-only renames, debounces other events 800 ms per path and
// drops those whose target is gone by then. A created folder's content is reported after it.
//
// Lost events (queue overflow), too few watches and a lost root are faults, not changes: each is
// logged once as a warning and turned into rescanRequested (overflow once until the next start;
// a watch limit every 300 s until the next start; a lost root ends the watch and drops what was
// pending). One process-wide object; UI thread only; timers on iw::clock().

#include "new_sync/monitor/watch_event.h"

#include "core/clock.h"
#include "dir_watch/raw_watch_source.h"

#include <QObject>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace iw::file_sync {

class DirectoryWatchService : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kStartupIgnore{1000};
    static constexpr std::chrono::milliseconds kPairWindow{500};
    static constexpr std::chrono::milliseconds kDebounce{800};
    static constexpr std::chrono::seconds kLimitRescanInterval{300};

    using SourceFactory = std::function<std::unique_ptr<dir_watch::RawWatchSource>()>;
    using HandOver = std::function<void(const WatchEvent& event)>;

    static DirectoryWatchService& instance();
    ~DirectoryWatchService() override;

    // Starts or restarts the watch of the current sync folder; on the folder already watched
    // it changes nothing.
    QCoro::Task<> start();
    // Ends the watch and discards everything pending.
    QCoro::Task<> stop();

    const std::optional<QString>& watchRoot() const { return watchRoot_; }
    // The raw layer has every watch of the tree in place (the start-up ignore window runs).
    bool watchesReady() const { return ignoreUntil_ && *ignoreUntil_ != TimePoint::max(); }

    // Where raw notifications come from (the inotify watcher by default) and where clean events
    // go (FileChangeManager::addFileChangeEvent, not awaited, by default). nullptr / {} restore.
    void setSourceFactory(SourceFactory factory);
    void setHandOver(HandOver handOver);

signals:
    // The folder may have changed in ways no event told: a full rescan is due.
    void rescanRequested();

private:
    struct Countdown;
    struct Entry {
        QString path;
        WatchEvent event;
        std::unique_ptr<Countdown> timer;
    };
    using Entries = std::vector<Entry>;  // in insertion order

    DirectoryWatchService() = default;

    void onRawEvent(const dir_watch::RawEvent& raw);
    void onFault(const dir_watch::RawEvent& raw);
    void clearPending();
    std::optional<QString> toRelative(const QString& absolute) const;
    std::optional<WatchEvent> normalizeEvent(const dir_watch::RawEvent& raw, const QString& path,
                                             const std::optional<QString>& destination) const;
    void handleCreate(const WatchEvent& event);
    void handleDelete(const WatchEvent& event);
    std::optional<WatchEvent> takeMatching(Entries& buffered, const WatchEvent& event);
    void buffer(Entries& buffered, const WatchEvent& event);
    bool tryDispatchCaseOnlyRename(const QString& path, bool isDirectory);
    bool exactNameExists(const QString& path) const;
    void dispatchMove(const WatchEvent& move);
    void cancelRelatedForPath(const QString& path);
    void dispatchImmediately(const WatchEvent& move);
    void scheduleDispatch(const WatchEvent& event);
    void onDebounced(const QString& path);
    bool targetStillExists(const WatchEvent& event) const;
    void dispatchCreateOrEvent(const WatchEvent& event);
    QCoro::Task<> dispatchDirectoryTreeCreates(QString folder);
    bool consumeEngineWriteFilter(const WatchEvent& event) const;
    void handOver(const WatchEvent& event);

    std::optional<QString> watchRoot_;
    std::unique_ptr<dir_watch::RawWatchSource> source_;
    std::optional<TimePoint> ignoreUntil_;
    std::uint64_t generation_ = 0;  // of the running watch; stale deliveries carry an older one
    bool overflowReported_ = false;
    std::unique_ptr<Timer> limitRescan_;
    Entries pendingEvents_;
    Entries bufferedDeletes_;
    Entries bufferedCreates_;
    SourceFactory sourceFactory_;
    HandOver handOver_;
};

}  // namespace iw::file_sync
