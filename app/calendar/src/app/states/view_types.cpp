/*
 * Turns the view enums into text made of the type and value name.
 */
#include "calendar/app/states/view_types.h"

namespace iw::calendar {

QString toString(TaskGroupType type) {
    switch (type) {
    case TaskGroupType::user: return QStringLiteral("TaskGroupType.user");
    case TaskGroupType::planning: return QStringLiteral("TaskGroupType.planning");
    case TaskGroupType::all: return QStringLiteral("TaskGroupType.all");
    case TaskGroupType::completed: return QStringLiteral("TaskGroupType.completed");
    }
    // Reached only by a value outside the four enumerators, which yields an empty string.
    return {};
}

QString toString(DropDirection direction) {
    // Any value other than top is reported as bottom.
    return direction == DropDirection::top ? QStringLiteral("DropDirection.top") : QStringLiteral("DropDirection.bottom");
}

}  // namespace iw::calendar
