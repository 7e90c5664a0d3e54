#include "calendar/app/views/task_view_parts.h"

#include "calendar/app/theme/todo_look.h"
#include "calendar/common/drag_ext.h"
#include "lib_base/translation.h"

#include <QApplication>
#include <QDrag>
#include <QHBoxLayout>
#include <QIcon>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMimeData>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace iw::calendar {

QByteArray taskDragPayload(const TaskEntity& task, const QString& from) {
    QJsonObject object;
    object.insert(QStringLiteral("data"), task.toJson());
    object.insert(QStringLiteral("from"), from);
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

QMimeData* taskDragData(const TaskEntity& task, const QString& from) {
    auto* data = new QMimeData;
    data->setData(taskMoveFormat, taskDragPayload(task, from));
    setLocalData(*data, {taskItemMarker});
    return data;
}

ExpandTile* taskSection(const QString& title, std::vector<QWidget*> rows, std::shared_ptr<ExpandTileController> controller,
                        std::function<void(bool)> onExpansionChanged, QWidget** titleOut) {
    auto* header = new QWidget;
    header->setFixedHeight(32);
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
                              arrow->setPixmap(QIcon(look::iconPath(expanded ? QStringLiteral("ic_arrow_down.svg")
                                                                                 : QStringLiteral("ic_arrow_right.svg")))
                                                   .pixmap(16, 16));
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
        if (group->taskListId == task.taskListId) continue;
        targets.push_back({.label = group->title().value_or(QString()),
                           .iconPath = look::iconPath(group->taskListId ? QStringLiteral("ic_custom_todo.svg") : QStringLiteral("ic_inbox.svg")),
                           .value = QVariant::fromValue(group->title().value_or(QString())),
                           .onSelected = [moveTo = actions.moveTo, group] { moveTo(group); }});
    }
    if (!targets.empty())
        menu.push_back({.label = iw::tr(QStringLiteral("to_do_move_to")), .iconPath = look::iconPath(QStringLiteral("ic_move.svg")),
                        .submenu = std::move(targets), .constraints = entrySize});
    menu.push_back({.label = iw::tr(QStringLiteral("to_do_delete")), .iconPath = look::iconPath(QStringLiteral("ic_delete.svg")),
                    .value = QVariant(2), .onSelected = actions.deleteTasks, .constraints = entrySize, .labelColor = look::alert});
    return menu;
}

TaskDragArea::TaskDragArea(QWidget* row, std::function<QMimeData*()> startDrag, std::function<void()> onDragEnd, QWidget* parent)
    : QWidget(parent), startDrag_(std::move(startDrag)), onDragEnd_(std::move(onDragEnd)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    row->setParent(this);
    layout->addWidget(row);
    row->installEventFilter(this);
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
        if ((mouse->globalPosition().toPoint() - pressPoint_).manhattanLength() < QApplication::startDragDistance()) return false;
        pressed_ = false;
        QMimeData* data = startDrag_();
        if (!data) return true;
        auto* drag = new QDrag(this);
        drag->setMimeData(data);
        drag->exec(Qt::MoveAction);
        onDragEnd_();
        return true;
    }
    return false;
}

}  // namespace iw::calendar
