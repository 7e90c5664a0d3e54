/*
 * Supplies the building blocks that task views share: the list area, foldable sections, the task
 * menu and drag and drop. TaskDragArea turns a mouse movement into a drag, and TaskDropHandler
 * follows it over the list's viewport, asks the view for the target and has the view rebuild when
 * the target changes. During that rebuild taskRowWithPlaceholder leaves out the dragged row and
 * draws it at the target. The drop hook runs before the drag state is cleared.
 */
#include "calendar/app/views/task_view_parts.h"

#include "calendar/app/theme/todo_look.h"
#include "calendar/common/drag_ext.h"
#include "lib_base/translation.h"

#include <QApplication>
#include <QDrag>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace iw::calendar {

QWidget* newTaskBox(QWidget* newTaskRow, QWidget* parent) {
    auto* box = new QWidget(parent);
    auto* line = new QVBoxLayout(box);
    // The side margins match those the views give their list content, so the input row lines up
    // with the task rows.
    line->setContentsMargins(24, 0, 25, 8);
    line->addWidget(newTaskRow);
    return box;
}

QScrollArea* taskListArea(QWidget* parent) {
    auto* list = new QScrollArea(parent);
    list->setFrameShape(QFrame::NoFrame);
    list->setWidgetResizable(true);
    // A click on a row takes no focus: an open input row keeps it until the row's own edit field
    // asks for it, after the view has closed the input row.
    list->setFocusPolicy(Qt::NoFocus);
    // The rows stand on the page's surface, not on the scroll area's own fill. No style sheet:
    // one would be matched against every row's widgets each time the list is built.
    list->viewport()->setAutoFillBackground(false);
    return list;
}

void setListContent(QScrollArea* list, QWidget* content) {
    list->setWidget(content);  // deletes the former content, and makes the new one fill its background
    // Has to follow setWidget, which would switch the fill on again.
    content->setAutoFillBackground(false);
}

QByteArray taskDragPayload(const TaskEntity& task, const QString& from) {
    QJsonObject object;
    object.insert(QStringLiteral("data"), task.toJson());
    object.insert(QStringLiteral("from"), from);
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// The caller owns the returned object until it hands it to a QDrag, which then takes it over.
QMimeData* taskDragData(const TaskEntity& task, const QString& from) {
    auto* data = new QMimeData;
    data->setData(taskMoveFormat, taskDragPayload(task, from));
    setLocalData(*data, {taskItemMarker});
    return data;
}

// titleOut must not be null: it receives the title label, whose screen position the views record
// for drag hit tests. The arrow starts from the controller's state and is changed afterwards only
// by the expansion callback.
ExpandTile* taskSection(const QString& title, std::vector<QWidget*> rows, std::shared_ptr<ExpandTileController> controller,
                        std::function<void(bool)> onExpansionChanged, QWidget** titleOut) {
    auto* header = new QWidget;
    header->setFixedHeight(kSectionHeaderHeight);
    auto* line = new QHBoxLayout(header);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(6);
    auto* arrow = look::iconLabel(controller->isExpanded() ? QStringLiteral("ic_arrow_down.svg") : QStringLiteral("ic_arrow_right.svg"), 16, header);
    line->addWidget(arrow);
    auto* label = new QLabel(title, header);
    look::styleLabel(label, look::text, 16);
    line->addWidget(label);
    line->addStretch();
    *titleOut = label;
    auto* trailing = new QWidget;
    trailing->setFixedSize(1, 1);
    return new ExpandTile(header, trailing, std::move(rows), controller,
                          [arrow, changed = std::move(onExpansionChanged)](bool expanded) {
                              arrow->setPixmap(look::iconPixmap(
                                  expanded ? QStringLiteral("ic_arrow_down.svg") : QStringLiteral("ic_arrow_right.svg"), 16));
                              changed(expanded);
                          });
}

std::vector<MenuPopupItem> taskMenu(const TaskEntity& task, const TaskGroupList& moveGroups, const TaskMenuActions& actions) {
    const QSize entrySize(180, 48);
    std::vector<MenuPopupItem> menu;
    menu.push_back({.label = iw::tr(QStringLiteral("to_do_pick_date")), .iconPath = look::iconPath(QStringLiteral("ic_calendar.svg")),
                    .value = QVariant(0), .onSelected = actions.pickDate, .constraints = entrySize});
    std::vector<MenuPopupItem> targets;
    for (const TaskGroupPtr& group : moveGroups) {
        // The task's current list is no destination. Two missing ids compare equal, so a task
        // without a list is not offered a group without one.
        if (group->taskListId == task.taskListId) continue;
        targets.push_back({.label = group->title().value_or(QString()),
                           .iconPath = look::iconPath(group->taskListId ? QStringLiteral("ic_custom_todo.svg") : QStringLiteral("ic_inbox.svg")),
                           .value = QVariant::fromValue(group->title().value_or(QString())),
                           .onSelected = [moveTo = actions.moveTo, group] { moveTo(group); }});
    }
    // With no destination left, the entry is omitted instead of opening an empty submenu.
    if (!targets.empty())
        menu.push_back({.label = iw::tr(QStringLiteral("to_do_move_to")), .iconPath = look::iconPath(QStringLiteral("ic_move.svg")),
                        .submenu = std::move(targets), .constraints = entrySize});
    menu.push_back({.label = iw::tr(QStringLiteral("to_do_delete")), .iconPath = look::iconPath(QStringLiteral("ic_delete.svg")),
                    .value = QVariant(2), .onSelected = actions.deleteTasks, .constraints = entrySize, .labelColor = look::alert});
    return menu;
}

// Two empty drops are equal. Once has_value matches and a is set, b is known to be set as well, so
// both can be dereferenced.
bool sameDrop(const TaskDrop& a, const TaskDrop& b) {
    return a.has_value() == b.has_value() && (!a || (a->element == b->element && a->direction == b->direction));
}

namespace {

// Whether the task's place leaves out its own row (the dragged task) and shows the placeholder.
struct RowPlace {
    bool dragged;
    bool placeholder;
};
// The two flags are independent. Both hold when the dragged task is its own target, and then its
// place shows just the placeholder.
RowPlace rowPlace(const TaskPtr& task, const TaskPtr& moveTask, const TaskDrop& willDrop) {
    return {.dragged = moveTask && moveTask->sameTask(*task), .placeholder = willDrop && moveTask && willDrop->element->sameTask(*task)};
}

}  // namespace

// The placeholder is an ordinary row made for the moved task, above or below the target. A dragged
// task that is not the target leaves an empty column, which keeps its place in the list at no
// height.
QWidget* taskRowWithPlaceholder(const TaskPtr& task, const TaskPtr& moveTask, const TaskDrop& willDrop,
                                const std::function<QWidget*(const TaskPtr&)>& makeRow) {
    auto* column = new QWidget;
    auto* lines = new QVBoxLayout(column);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(0);
    const RowPlace place = rowPlace(task, moveTask, willDrop);
    if (place.placeholder && willDrop->direction == DropDirection::top) lines->addWidget(makeRow(moveTask));
    if (!place.dragged) lines->addWidget(makeRow(task));
    if (place.placeholder && willDrop->direction == DropDirection::bottom) lines->addWidget(makeRow(moveTask));
    return column;
}

// Must count the same rows as taskRowWithPlaceholder builds: none for the dragged task, one for an
// ordinary task, two for a target with the placeholder beside it, and one for a dragged task that
// is its own target.
int taskRowHeight(const TaskPtr& task, const TaskPtr& moveTask, const TaskDrop& willDrop) {
    const RowPlace place = rowPlace(task, moveTask, willDrop);
    return look::kRowHeight * ((place.dragged ? 0 : 1) + (place.placeholder ? 1 : 0));
}

TaskDrop rowDropAt(const TaskRectKeys& rectKeys, QPoint globalPoint) {
    for (const auto& [task, rectKey] : rectKeys.entries()) {
        const std::optional<QRect> rect = rectKey.globalRect();
        // Skips rows that have no position on screen and the collapsed column of the dragged task.
        if (!rect || rect->height() == 0 || !rect->contains(globalPoint)) continue;
        // For a row at 100 with height 48 the middle is 124: y 123 drops above the row and y 124
        // below it.
        const bool upper = globalPoint.y() < rect->top() + rect->height() / 2;
        return DragAndDropElement<TaskPtr>{task, upper ? DropDirection::top : DropDirection::bottom};
    }
    return std::nullopt;
}

// The band reaches one header height below the header. A header at 100 with height 40 covers y 100
// to 179, over its own width only.
bool inHeaderBand(const QRect& header, QPoint globalPoint) {
    return QRect(header.left(), header.top(), header.width(), 2 * header.height()).contains(globalPoint);
}

TaskDropHandler::TaskDropHandler(QWidget* viewport, Hooks hooks) : QObject(viewport), viewport_(viewport), hooks_(std::move(hooks)) {
    // Without this the viewport receives no drag events, and the filter below would have nothing
    // to see.
    viewport->setAcceptDrops(true);
    viewport->installEventFilter(this);
}

// Drag moves arrive in quick succession, so the views rebuild only when the target really differs.
// The new value is stored first because the rebuild reads it back through willDrop.
void TaskDropHandler::setWillDrop(TaskDrop drop) {
    const bool same = sameDrop(drop, willDrop_);
    willDrop_ = std::move(drop);
    if (!same) hooks_.rebuild();
}

// Both values are cleared before the rebuild, so the row returns and the placeholder goes. The
// views also pass this as the rows' end-of-drag callback; a second call finds nothing left to
// clear and merely rebuilds.
void TaskDropHandler::endDrag() {
    hooks_.moveTask->setValue(nullptr);
    willDrop_.reset();
    hooks_.rebuild();
}

bool TaskDropHandler::eventFilter(QObject* watched, QEvent* event) {
    if (watched != viewport_) return false;
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        // Drags that carry some other format are left to the viewport.
        if (!drag->mimeData()->hasFormat(taskMoveFormat)) return false;
        drag->setDropAction(Qt::MoveAction);
        drag->accept();
        setWillDrop(hooks_.pointTask(viewport_->mapToGlobal(drag->position().toPoint())));
        return true;
    }
    case QEvent::DragLeave:
        // Only the target is forgotten. moveTask stays set, so the drag can come back into the
        // list.
        setWillDrop(std::nullopt);
        return false;
    case QEvent::Drop: {
        static_cast<QDropEvent*>(event)->acceptProposedAction();
        // Uses the target from the last drag move, the one the placeholder shows. This must
        // precede endDrag, which empties both values.
        if (hooks_.moveTask->value() && willDrop_) hooks_.drop(hooks_.moveTask->value(), *willDrop_);
        endDrag();
        return true;
    }
    default:
        return false;
    }
}

TaskDragArea::TaskDragArea(QWidget* row, std::function<QMimeData*()> startDrag, std::function<void()> onDragEnd, QWidget* parent)
    : QWidget(parent), startDrag_(std::move(startDrag)), onDragEnd_(std::move(onDragEnd)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    row->setParent(this);
    layout->addWidget(row);
    row->installEventFilter(this);
    // Mouse events go to the innermost widget, so the row's filter alone would miss presses on its
    // labels and buttons. Children added to the row later are not watched.
    for (QWidget* child : row->findChildren<QWidget*>()) child->installEventFilter(this);
}

bool TaskDragArea::eventFilter(QObject*, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        pressed_ = mouse->button() == Qt::LeftButton;
        pressPoint_ = mouse->globalPosition().toPoint();
    } else if (event->type() == QEvent::MouseButtonRelease) {
        pressed_ = false;
    } else if (event->type() == QEvent::MouseMove && pressed_) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // Small movements still count as a click. If the start distance is 10, moving 6 across and
        // 5 down gives 11 and starts a drag, while 5 and 4 give 9 and do not.
        if ((mouse->globalPosition().toPoint() - pressPoint_).manhattanLength() < QApplication::startDragDistance()) return false;
        // Reset before the drag begins, so further moves of the same press cannot start another
        // one.
        pressed_ = false;
        QMimeData* data = startDrag_();
        // Null means there is nothing to drag; the move is still consumed.
        if (!data) return true;
        // The views rebuild their rows while a drag hovers them, deleting this area: the drag runs
        // from the event loop, owned by the window, and touches nothing of the area.
        QWidget* owner = window();
        // onDragEnd is copied into the lambda because this area may be deleted before the lambda
        // runs or while the drag is going on.
        QTimer::singleShot(0, owner, [owner, data, onDragEnd = onDragEnd_] {
            auto* drag = new QDrag(owner);
            drag->setMimeData(data);
            // Returns only when the drag has been dropped or cancelled, so onDragEnd runs in both
            // cases.
            drag->exec(Qt::MoveAction);
            drag->deleteLater();
            onDragEnd();
        });
        return true;
    }
    return false;
}

}  // namespace iw::calendar
