#pragma once
// The drawn rows of a task view by task, in the order the view drew them: a press on the page is
// tested against them in that order. Tasks match by id, so a row drawn again for a reloaded
// record replaces its key. UI thread.

#include "calendar/app/states/rect_key.h"
#include "calendar/domain/task_entity.h"

#include <QSinglePointEvent>

#include <functional>
#include <utility>
#include <vector>

namespace iw::calendar {

class TaskRectKeys {
public:
    void put(const TaskPtr& task, RectKey key);
    void clear() { entries_.clear(); }
    bool empty() const { return entries_.empty(); }
    const std::vector<std::pair<TaskPtr, RectKey>>& entries() const { return entries_; }

    // The first task, in drawing order, that skip does not leave out and whose row contains
    // the global point; null when none does.
    TaskPtr taskAt(QPoint globalPoint, const std::function<bool(const TaskEntity&)>& skip = {}) const;

private:
    std::vector<std::pair<TaskPtr, RectKey>> entries_;
};

// A mouse press with the secondary button alone held.
bool isSecondaryMousePress(const QSinglePointEvent& event);

}  // namespace iw::calendar
