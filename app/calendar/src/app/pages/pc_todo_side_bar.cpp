#include "calendar/app/pages/pc_todo_side_bar.h"

#include "calendar/app/states/virtual_lists.h"
#include "calendar/app/theme/todo_look.h"
#include "calendar/app/views/task_view_dialogs.h"
#include "calendar/app/views/task_view_parts.h"
#include "calendar/app/widgets/popup_menu_region.h"
#include "calendar/app/widgets/task_group_item_widget.h"
#include "calendar/common/drag_ext.h"
#include "lib_base/guarded_context.h"
#include "lib_base/translation.h"
#include "lib_base/ui/ui_theme.h"

#include <QDragMoveEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace iw::calendar {

PCTodoSideBar::PCTodoSideBar(QWidget* parent) : QWidget(parent), controller_(SideBarController::get()) {
    setObjectName(QStringLiteral("todoSideBar"));
    setFixedWidth(look::kSideBarWidth);
    auto* column = new QVBoxLayout(this);
    // One pixel on each side keeps the children off the border drawn in paintEvent().
    column->setContentsMargins(1, 1, 1, 1);
    column->setSpacing(0);
    list_ = taskListArea(this);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setAcceptDrops(true);
    list_->viewport()->setAcceptDrops(true);
    // Drag events over a scroll area go to its viewport, so the filter sits there and not on
    // list_.
    list_->viewport()->installEventFilter(this);
    column->addWidget(list_, 1);

    addButton_ = new QWidget(this);
    addButton_->setObjectName(QStringLiteral("addTaskGroup"));
    addButton_->setFixedHeight(look::kRowHeight);
    addButton_->setCursor(Qt::PointingHandCursor);
    auto* line = new QHBoxLayout(addButton_);
    line->setContentsMargins(12, 0, 12, 0);
    line->setSpacing(10);
    line->addWidget(look::iconLabel(QStringLiteral("ic_add_black.svg"), 20, addButton_));
    auto* text = new QLabel(iw::tr(QStringLiteral("to_do_new_task_group")), addButton_);
    look::styleLabel(text, look::text, 14);
    line->addWidget(text, 1);
    // A plain QWidget has no clicked signal, so eventFilter() watches for the mouse release.
    addButton_->installEventFilter(this);
    column->addWidget(addButton_);

    // Queued, because rebuild() destroys the rows and the request may come from a handler still
    // running in one of them.
    connect(controller_.get(), &SideBarController::refreshRequested, this, &PCTodoSideBar::rebuild, Qt::QueuedConnection);
    rebuild();
}

// The scroll position is read before the content is replaced and put back afterwards, so a refresh
// doesn't throw the user back to the top.
void PCTodoSideBar::rebuild() {
    const int scroll = list_->verticalScrollBar()->value();
    // The keys point to the rows about to be destroyed; row() fills the map again.
    controller_->uiState.taskGroupRectKeys.clear();
    auto* content = new QWidget;
    auto* rows = new QVBoxLayout(content);
    rows->setContentsMargins(8, 8, 8, 8);
    rows->setSpacing(0);
    for (const TaskGroupPtr& group : TodoState::get()->taskGroupList.items()) rows->addWidget(row(group));
    rows->addStretch();
    // QScrollArea deletes its previous widget here, and all the old rows with it.
    list_->setWidget(content);
    list_->verticalScrollBar()->setValue(scroll);
}

// Builds one row with its context menu and records its rectangle. The group object outlives its
// rows, so the unique connection is needed: without it, each rebuild would add another and a
// single flag change would rebuild many times.
QWidget* PCTodoSideBar::row(const TaskGroupPtr& group) {
    const bool isDropTarget = hoverTaskGroup_ && *hoverTaskGroup_ == *group;
    SideBarController* controller = controller_.get();
    auto* item = new TaskGroupItemWidget(
        group, isDropTarget, [controller](TaskGroupPtr g) { controller->onTaskGroupClick(g); },
        [this](TaskGroupPtr g) { deleteGroup(std::move(g)); }, [controller](TaskGroupPtr g) { controller->onUpdateTaskGroup(std::move(g)); });
    // Queued: the row that ends its edit is still running when the flag changes.
    connect(group.get(), &TaskGroupEntity::isNewChanged, this, &PCTodoSideBar::rebuild,
            Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection));
    const QSize entry(180, 48);
    std::vector<MenuPopupItem> menu{
        {.label = iw::tr(QStringLiteral("to_do_rename")), .iconPath = look::iconPath(QStringLiteral("ic_rename.svg")), .value = QVariant(0),
         .onSelected = [group] { group->setIsNew(true); }, .constraints = entry},
        {.label = iw::tr(QStringLiteral("to_do_delete")), .iconPath = look::iconPath(QStringLiteral("ic_delete.svg")), .value = QVariant(1),
         .onSelected = [this, group] { deleteGroup(group); }, .constraints = entry, .labelColor = look::alert},
    };
    // The last argument is true only for groups with an id, which keeps rename and delete away
    // from the virtual lists.
    auto* region = new PopupMenuRegion(item, std::move(menu), [item](std::optional<QVariant>) { item->setMenuShow(false); },
                                       [item] { item->setMenuShow(true); }, group->taskListId.has_value());
    auto* wrapped = new QWidget;
    auto* lines = new QVBoxLayout(wrapped);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(0);
    lines->addWidget(region);
    // The line is drawn below the completed list, setting it off from the entries that follow.
    if (isVirtualList(*group, completedKey)) {
        auto* separator = new QWidget(wrapped);
        separator->setObjectName(QStringLiteral("groupSeparator"));
        separator->setFixedHeight(1);
        // Without this a plain QWidget would not paint the palette colour and the line would stay
        // invisible.
        separator->setAutoFillBackground(true);
        QPalette palette = separator->palette();
        palette.setColor(QPalette::Window, look::line);
        separator->setPalette(palette);
        lines->addSpacing(4);
        lines->addWidget(separator);
        lines->addSpacing(4);
    }
    // The wrapper is recorded, not the item, so for the completed list the separator strip counts
    // as part of the drop area.
    controller_->uiState.taskGroupRectKeys[group] = RectKey(wrapped);
    return wrapped;
}

// The confirmation runs asynchronously, and the side bar may be gone by the time it is answered,
// hence the QPointer. The lambda holds the group itself, so a rebuild in between does no harm.
void PCTodoSideBar::deleteGroup(TaskGroupPtr group) {
    startDetached(confirmDelete(window(), QStringLiteral("to_do_delete_tak_group_tips"), [self = QPointer(this), group] {
        if (self) startDetached(self->controller_->onDeleteTaskGroup(group));
    }));
}

// Takes and compares global coordinates, so callers map from the viewport first. Rows without a
// rectangle are skipped, and null means that no group lies under the point.
TaskGroupPtr PCTodoSideBar::getPointTaskGroup(QPoint globalPoint) const {
    for (const auto& [group, key] : controller_->uiState.taskGroupRectKeys) {
        const std::optional<QRect> rect = key.globalRect();
        if (rect && rect->contains(globalPoint)) return group;
    }
    return nullptr;
}

void PCTodoSideBar::setHover(TaskGroupPtr group) {
    // Drag moves arrive in quick succession; without this test each one would rebuild the whole
    // list, even inside the same row.
    if (group == hoverTaskGroup_) return;
    hoverTaskGroup_ = std::move(group);
    rebuild();
}

bool PCTodoSideBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == addButton_ && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        controller_->onNewTaskGroup();
        // Deferred, because a rebuild asked for through refreshRequested is queued as well;
        // scrolling at once would use the range from before the new row.
        QTimer::singleShot(0, this, [this] { list_->verticalScrollBar()->setValue(list_->verticalScrollBar()->maximum()); });
        return true;
    }
    if (watched != list_->viewport()) return false;
    switch (event->type()) {
    case QEvent::DragEnter: {
        auto* drag = static_cast<QDragEnterEvent*>(event);
        // Cleared first, so that a payload from an earlier drag can't be dropped again.
        dragTaskData_.clear();
        // A drag in another format is still accepted but leaves the list empty, so dropping it
        // moves nothing.
        if (drag->mimeData()->hasFormat(taskMoveFormat)) dragTaskData_ << QString::fromUtf8(drag->mimeData()->data(taskMoveFormat));
        drag->setDropAction(Qt::MoveAction);
        drag->accept();
        setHover(getPointTaskGroup(list_->viewport()->mapToGlobal(drag->position().toPoint())));
        return true;
    }
    case QEvent::DragMove: {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        drag->setDropAction(Qt::MoveAction);
        drag->accept();
        setHover(getPointTaskGroup(list_->viewport()->mapToGlobal(drag->position().toPoint())));
        return true;
    }
    case QEvent::DragLeave:
        dragTaskData_.clear();
        setHover(nullptr);
        // Returning false lets the viewport handle the leave event too.
        return false;
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        // Looked up from the drop position itself, not from the hovered group; a drop outside
        // every row has no target and only ends the drag.
        const TaskGroupPtr target = getPointTaskGroup(list_->viewport()->mapToGlobal(drop->position().toPoint()));
        if (target)
            for (const QString& data : dragTaskData_) controller_->onMoveTask(data, target);
        drop->acceptProposedAction();
        dragTaskData_.clear();
        setHover(nullptr);
        return true;
    }
    default:
        return false;
    }
}

void PCTodoSideBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), ui::uiTheme().surface);
    painter.setPen(look::line);
    // With a one-pixel pen, drawRect() covers one pixel more than the width and height, so the
    // right and bottom edges would fall outside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

}  // namespace iw::calendar
