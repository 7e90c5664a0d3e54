#pragma once
// The four virtual lists of the sidebar (inbox, planned, all, completed) are groups without
// taskListId, known only by their translated title.

#include "calendar/domain/task_group_entity.h"

namespace iw::calendar {

inline constexpr char inboxKey[] = "to_do_inbox";
inline constexpr char plannedKey[] = "to_do_planned";
inline constexpr char allKey[] = "to_do_all";
inline constexpr char completedKey[] = "to_do_completed";

// No taskListId and the translated text of the key as title.
bool isVirtualList(const TaskGroupEntity& group, const char* key);
// The translated text of the key is the group's title (whatever its taskListId).
bool hasVirtualTitle(const TaskGroupEntity& group, const char* key);

}  // namespace iw::calendar
