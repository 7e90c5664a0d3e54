#include "new_sync/monitor/file_watch_event_filter.h"

#include "new_sync/utils/ignore_rules.h"
#include "new_sync/utils/sync_paths.h"

#include "lib_base/console.h"

#include <algorithm>
#include <array>

namespace iw::file_sync {

QString fileWatchEventTypeText(FileWatchEventType type) {
    static constexpr std::array<const char*, 4> names{"create", "delete", "modify", "move"};
    return QStringLiteral("FileWatchEventType.") + QString::fromLatin1(names[static_cast<std::size_t>(type)]);
}

FileWatchEventFilter& FileWatchEventFilter::instance() {
    static FileWatchEventFilter filter;
    return filter;
}

void FileWatchEventFilter::purgeExpired() {
    const TimePoint now = clock().now();
    std::erase_if(entries_, [now](const Entry& entry) { return now - entry.createdAt > kExpiry; });
}

std::vector<FileWatchEventFilter::Entry>::iterator FileWatchEventFilter::find(const QString& path, FileWatchEventType type) {
    return std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.type == type && e.path == path; });
}

std::int64_t FileWatchEventFilter::takeOne(std::vector<Entry>::iterator entry) {
    const std::int64_t remaining = --entry->count;
    if (remaining > 0) return remaining;
    entries_.erase(entry);
    return 0;
}

bool FileWatchEventFilter::addFilter(const QString& path, FileWatchEventType type) {
    const std::optional<QString> relative = toWatchRelativePath(path);
    if (!relative) return false;
    purgeExpired();
    auto entry = find(*relative, type);
    if (entry == entries_.end()) entry = entries_.insert(entries_.end(), Entry{*relative, type, 0, {}});
    ++entry->count;
    entry->createdAt = clock().now();
    printToStdout(QStringLiteral("FileWatchEventFilter add: ") + fileWatchEventTypeText(type) + u' ' + *relative +
                  QStringLiteral(" count=") + QString::number(entry->count));
    return true;
}

bool FileWatchEventFilter::removeFilter(const QString& path, FileWatchEventType type) {
    const std::optional<QString> relative = toWatchRelativePath(path);
    if (!relative) return false;
    const auto entry = find(*relative, type);
    if (entry == entries_.end()) return false;
    const std::int64_t remaining = takeOne(entry);
    printToStdout(QStringLiteral("FileWatchEventFilter remove: ") + fileWatchEventTypeText(type) + u' ' + *relative +
                  QStringLiteral(" remain=") + QString::number(remaining));
    return true;
}

bool FileWatchEventFilter::consumeFilter(const QString& relativePath, FileWatchEventType type) {
    purgeExpired();
    const auto entry = find(normalizePath(relativePath), type);
    if (entry == entries_.end()) return false;
    const std::int64_t remaining = takeOne(entry);
    printToStdout(QStringLiteral("FileWatchEventFilter consume: ") + fileWatchEventTypeText(type) + u' ' + relativePath +
                  QStringLiteral(" remain=") + QString::number(remaining));
    return true;
}

std::vector<WatchFilterRegistration> registerMoveWatchFilters(bool replacesTarget, const QString& source, const QString& target) {
    FileWatchEventFilter& filter = FileWatchEventFilter::instance();
    std::vector<WatchFilterRegistration> registered;
    const auto add = [&](const QString& path, FileWatchEventType type) {
        if (!filter.addFilter(path, type)) return false;
        registered.emplace_back(path, type);
        return true;
    };
    if (add(target, FileWatchEventType::move)) {
        add(target, FileWatchEventType::create);
        if (replacesTarget) {
            add(target, FileWatchEventType::delete_);
            add(target, FileWatchEventType::modify);
        }
    }
    add(source, FileWatchEventType::delete_);
    return registered;
}

void withdrawWatchFilters(const std::vector<WatchFilterRegistration>& registered) {
    for (const auto& [path, type] : registered) FileWatchEventFilter::instance().removeFilter(path, type);
}

}  // namespace iw::file_sync
