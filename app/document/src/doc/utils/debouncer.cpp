/*
 * Delays actions by tag: a new call with the same tag replaces the waiting action and starts the
 * timer again, so only the latest one runs.
 */
#include "document/doc/utils/debouncer.h"

namespace iw::document {

Debouncer::~Debouncer() = default;

void Debouncer::debounce(const QString& tag, std::chrono::milliseconds delay, std::function<void()> action) {
    Pending& entry = pending_[tag];
    entry.action = std::move(action);
    // A tag's timer is made once and then reused, so its timeout is connected only once.
    if (!entry.timer) {
        entry.timer = clock().createTimer();
        connect(entry.timer.get(), &Timer::timeout, this, [this, tag] {
            const auto found = pending_.find(tag);
            if (found == pending_.end()) return;
            // Taken out of the entry before it runs, so the action may itself debounce or cancel
            // the same tag.
            std::function<void()> due = std::move(found->second.action);
            found->second.action = nullptr;
            if (due) due();
        });
    }
    entry.timer->start(delay);
}

void Debouncer::cancel(const QString& tag) {
    const auto found = pending_.find(tag);
    if (found == pending_.end()) return;
    found->second.timer->stop();
    found->second.action = nullptr;
}

void Debouncer::cancelAll() {
    for (auto& [tag, entry] : pending_) {
        entry.timer->stop();
        entry.action = nullptr;
    }
}

bool Debouncer::isPending(const QString& tag) const {
    const auto found = pending_.find(tag);
    return found != pending_.end() && found->second.timer->isActive();
}

}  // namespace iw::document
