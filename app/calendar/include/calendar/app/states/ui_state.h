#pragma once
// UiState: the sidebar's drawn entries by group, whose rectangles a task dragged over the sidebar
// is tested against. One per sidebar controller. UI thread.

#include "calendar/app/states/rect_key.h"
#include "calendar/domain/task_group_entity.h"

#include <map>

namespace iw::calendar {

class UiState {
public:
    void dispose() { taskGroupRectKeys.clear(); }

    std::map<TaskGroupPtr, RectKey> taskGroupRectKeys;
};

}  // namespace iw::calendar
