#pragma once
// The small types the to-do views share: which kind of list a view loaded, the side of a row a
// dragged task would land on, and the row under a drag with that side.

#include <QString>

namespace iw::calendar {

enum class TaskGroupType { user, planning, all, completed };
enum class DropDirection { top, bottom };

// "TaskGroupType.user" and so on.
QString toString(TaskGroupType type);
// "DropDirection.top" or "DropDirection.bottom".
QString toString(DropDirection direction);

template <class Element>
struct DragAndDropElement {
    Element element;          // the row under the dragged item
    DropDirection direction;  // top: it lands directly above element; bottom: directly below

    // "DragAndDropElement{element: <element>, direction: <direction>}", the element through
    // its own toString.
    QString toString() const {
        return QStringLiteral("DragAndDropElement{element: %1, direction: %2}").arg(element->toString(), calendar::toString(direction));
    }
};

}  // namespace iw::calendar
