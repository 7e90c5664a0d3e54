#pragma once
// The engine write filter. Before a local file operation of the engine touches the disk it
// registers the events the operation will cause, keyed by record path and event kind; the
// folder watcher consumes one registration per matching event and drops that event.
// Registrations are counted; an entry expires 60 s after its latest registration (iw::clock()),
// and expired entries go at the next add or consume. One process-wide object. UI thread only.

#include "core/clock.h"

#include <QString>

#include <chrono>
#include <utility>
#include <vector>

namespace iw::file_sync {

enum class FileWatchEventType { create, delete_, modify, move };
// "FileWatchEventType.create"
QString fileWatchEventTypeText(FileWatchEventType type);

class FileWatchEventFilter {
public:
    static constexpr std::chrono::seconds kExpiry{60};

    static FileWatchEventFilter& instance();

    // Registers one event for the path (absolute, or relative to the sync root); false, and
    // nothing registered, when toWatchRelativePath gives none.
    bool addFilter(const QString& path, FileWatchEventType type);
    // Takes one registration back; false when the path gives none or no entry exists.
    bool removeFilter(const QString& path, FileWatchEventType type);
    // The watcher's event: relative path as the watcher reports it. True when a registration
    // was used up and the event is to be dropped.
    bool consumeFilter(const QString& relativePath, FileWatchEventType type);

    // Entries stored now (expired ones included until the next purge); for tests and logs.
    std::size_t size() const { return entries_.size(); }
    void clear() { entries_.clear(); }

private:
    struct Entry {
        QString path;
        FileWatchEventType type;
        std::int64_t count = 0;
        TimePoint createdAt;
    };

    FileWatchEventFilter() = default;
    void purgeExpired();
    std::vector<Entry>::iterator find(const QString& path, FileWatchEventType type);
    // One registration less; returns what remains (0 once removed).
    std::int64_t takeOne(std::vector<Entry>::iterator entry);

    std::vector<Entry> entries_;  // in the order keys were first registered
};

using WatchFilterRegistration = std::pair<QString, FileWatchEventType>;

// Registers the events of a move the engine is about to make: the target's move (and, only
// when that took, its create, plus delete and modify when replacesTarget), then the source's
// delete. Returns the pairs that took, for removeFilter when the move fails. replacesTarget is
// true when the target exists and differs from the source by more than letter case.
std::vector<WatchFilterRegistration> registerMoveWatchFilters(bool replacesTarget, const QString& source, const QString& target);
// Takes back registrations an operation made, one each, in the order given.
void withdrawWatchFilters(const std::vector<WatchFilterRegistration>& registered);

}  // namespace iw::file_sync
