/*
 * Recognises virtual lists by a missing id plus the translated title, so a user group with the
 * same title isn't taken for one.
 */
#include "calendar/app/states/virtual_lists.h"

#include "lib_base/translation.h"

namespace iw::calendar {

bool hasVirtualTitle(const TaskGroupEntity& group, const char* key) {
    return group.title() == iw::tr(QString::fromLatin1(key));
}

bool isVirtualList(const TaskGroupEntity& group, const char* key) { return !group.taskListId && hasVirtualTitle(group, key); }

}  // namespace iw::calendar
