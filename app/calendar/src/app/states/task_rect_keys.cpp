/*
 * Remembers where each task's row is, so that a screen point can be turned into a task.
 */
#include "calendar/app/states/task_rect_keys.h"

#include <algorithm>

namespace iw::calendar {

void TaskRectKeys::put(const TaskPtr& task, RectKey key) {
    // Compared by value, so an equal task replaces its key instead of adding a second entry.
    const auto same = std::find_if(entries_.begin(), entries_.end(), [&](const auto& entry) { return *entry.first == *task; });
    if (same != entries_.end()) same->second = key;
    else entries_.emplace_back(task, key);
}

// Skipped tasks let a later entry match the same point.
TaskPtr TaskRectKeys::taskAt(QPoint globalPoint, const std::function<bool(const TaskEntity&)>& skip) const {
    for (const auto& [task, key] : entries_) {
        if (skip && skip(*task)) continue;
        const std::optional<QRect> rect = key.globalRect();
        if (rect && rect->contains(globalPoint)) return task;
    }
    return nullptr;
}

bool isSecondaryMousePress(const QSinglePointEvent& event) {
    // buttons() must equal the right button exactly, so a press with another button held doesn't
    // count.
    return event.type() == QEvent::MouseButtonPress && event.buttons() == Qt::RightButton;
}

}  // namespace iw::calendar
