#include "calendar/app/views/pc_todo_all_fragment.h"

#include "calendar/app/states/virtual_lists.h"
#include "calendar/app/theme/todo_look.h"
#include "calendar/app/views/fragment_title.h"
#include "calendar/app/views/task_view_parts.h"
#include "calendar/app/widgets/popup_menu_region.h"
#include "calendar/app/widgets/task_item_widget.h"
#include "calendar/app/widgets/tips_dialog.h"
#include "calendar/app/widgets/todo_date_picker_dialog.h"
#include "calendar/common/drag_ext.h"
#include "lib_base/translation.h"

#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QScrollArea>
#include <QVBoxLayout>

namespace iw::calendar {
namespace {

QString sectionKey(const TaskGroupEntity& group) { return group.taskListId.value_or(group.title().value_or(QString())); }

}  // namespace

PCTodoAllFragment::PCTodoAllFragment(QWidget* parent) : QWidget(parent), controller_(TodoAllController::get()) {
    setObjectName(QStringLiteral("todoAllFragment"));
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    title_ = new FragmentTitle(this);
    layout_->addWidget(title_);
    newTaskWidget_ = new NewTaskWidget([this](TaskPtr task) { controller_->onNewTask(std::move(task)); }, this);
    auto* newTaskBox = new QWidget(this);
    auto* newTaskLine = new QVBoxLayout(newTaskBox);
    newTaskLine->setContentsMargins(24, 0, 25, 8);
    newTaskLine->addWidget(newTaskWidget_);
    layout_->addWidget(newTaskBox);
    list_ = new QScrollArea(this);
    list_->setFrameShape(QFrame::NoFrame);
    list_->setWidgetResizable(true);
    list_->setAcceptDrops(true);
    list_->viewport()->setAcceptDrops(true);
    list_->viewport()->installEventFilter(this);
    layout_->addWidget(list_, 1);
    connect(controller_.get(), &TodoAllController::refreshRequested, this, &PCTodoAllFragment::rebuild, Qt::QueuedConnection);
    rebuild();
}

void PCTodoAllFragment::rebuild() {
    TaskAllState& state = controller_->state();
    const bool all = state.taskGroupType == TaskGroupType::all;
    title_->setTitle(iw::tr(QLatin1String(all ? allKey : completedKey)));
    newTaskWidget_->parentWidget()->setVisible(all);
    if (state.isFragmentChanged) {
        newTaskWidget_->onReset();
        state.isFragmentChanged = false;
    }
    state.groupRectKeys.clear();
    state.taskRectKeys.clear();
    auto* content = new QWidget;
    auto* sections = new QVBoxLayout(content);
    sections->setContentsMargins(24, 0, 25, 0);
    sections->setSpacing(0);
    for (const TaskGroupPtr& group : state.taskGroupList.items()) sections->addWidget(section(group));
    sections->addStretch();
    list_->setWidget(content);  // deletes the former content
    content_ = content;
}

QWidget* PCTodoAllFragment::section(const TaskGroupPtr& group) {
    TaskAllState& state = controller_->state();
    const QString key = sectionKey(*group);
    std::shared_ptr<ExpandTileController>& expander = state.expandControllers[key];
    if (!expander) expander = std::make_shared<ExpandTileController>(true);
    std::vector<QWidget*> rows;
    for (const TaskPtr& task : controller_->getTaskList(*group)) rows.push_back(taskRow(task));
    QWidget* title = nullptr;
    ExpandTile* tile = taskSection(group->title().value_or(QString()), std::move(rows), expander,
                                   [group](bool expanded) { group->isExpand = expanded; }, &title);
    state.groupRectKeys[key] = RectKey(title);
    return tile;
}

QWidget* PCTodoAllFragment::taskItem(const TaskPtr& task) {
    return new TaskItemWidget(
        task, [this](TaskPtr t) { controller_->updateTaskStatus(std::move(t)); },
        [this](TaskPtr t) { t ? controller_->onSelectTask(t) : controller_->clearTaskSelectState(); },
        [this, task](TaskPtr t) { controller_->onUpdateTask(std::move(t), task); },
        [this](TaskPtr t) { controller_->onLickClick(std::move(t)); },
        [this](bool editing) {
            if (editing) newTaskWidget_->onReset();
        });
}

QWidget* PCTodoAllFragment::taskRow(const TaskPtr& task) {
    TaskAllState& state = controller_->state();
    auto* column = new QWidget;
    auto* lines = new QVBoxLayout(column);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(0);
    const bool dragged = state.moveTask.value() && state.moveTask.value()->sameTask(*task);
    const bool placeholder = willDropTask_ && state.moveTask.value() && willDropTask_->element->sameTask(*task);
    if (placeholder && willDropTask_->direction == DropDirection::top) lines->addWidget(taskItem(state.moveTask.value()));
    if (!dragged) lines->addWidget(taskItem(task));
    if (placeholder && willDropTask_->direction == DropDirection::bottom) lines->addWidget(taskItem(state.moveTask.value()));

    auto* area = new TaskDragArea(
        column,
        [this, task]() -> QMimeData* {
            controller_->state().moveTask.setValue(task);
            return taskDragData(*task, QStringLiteral("all"));
        },
        [this] {
            controller_->state().moveTask.setValue(nullptr);
            setWillDropTask(std::nullopt);
        });
    state.taskRectKeys.put(task, RectKey(area));
    const TaskMenuActions actions{
        .pickDate = [this, task] { showDateDialog(task); },
        .moveTo = [this](TaskGroupPtr group) { controller_->onMoveTask(std::move(group)); },
        .deleteTasks = [this] { showDeleteTips(); },
    };
    auto* region = new PopupMenuRegion(area, taskMenu(*task, state.moveGroupList.items(), actions), {},
                               [this, task] { controller_->onRightTask(task); });
    region->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    return region;
}

QCoro::Task<> PCTodoAllFragment::showDateDialog(TaskPtr task) {
    const bool dated = task->dueTimeOrZero() > 0;
    const QDateTime start = dated ? QDateTime::fromMSecsSinceEpoch(task->dueTimeOrZero()) : QDateTime::currentDateTime();
    const QPointer<PCTodoAllFragment> self(this);
    const std::optional<QDateTime> picked =
        co_await TodoDatePickerDialog::ask(window(), dated ? DatePickerDialogMode::twoActionClearConfirm : DatePickerDialogMode::twoActionConfirm,
                                           start, [self] {
                                               if (self) self->controller_->onResetDate(std::nullopt);
                                           });
    if (self && picked) co_await self->controller_->onResetDate(*picked);
}

QCoro::Task<> PCTodoAllFragment::showDeleteTips() {
    const QPointer<PCTodoAllFragment> self(this);
    const std::optional<bool> answer =
        co_await TipsDialog::ask(window(), iw::tr(QStringLiteral("assistant_alert_title_hint")), iw::tr(QStringLiteral("to_do_delete_task_tips")),
                                 iw::tr(QStringLiteral("to_do_delete")));
    if (self && answer == true) co_await self->controller_->onDeleteTasks();
}

std::optional<DragAndDropElement<TaskPtr>> PCTodoAllFragment::getPointTask(QPoint globalPoint) {
    TaskAllState& state = controller_->state();
    for (const auto& [key, rectKey] : state.groupRectKeys) {
        const std::optional<QRect> rect = rectKey.globalRect();
        if (!rect) continue;
        const QRect band(rect->left(), rect->top(), rect->width(), 2 * rect->height());
        if (band.contains(globalPoint)) {
            if (auto found = state.expandControllers.find(key); found != state.expandControllers.end()) found->second->expand();
            return std::nullopt;
        }
    }
    for (const auto& [task, rectKey] : state.taskRectKeys.entries()) {
        const std::optional<QRect> rect = rectKey.globalRect();
        if (!rect || rect->height() == 0 || !rect->contains(globalPoint)) continue;
        const bool upper = globalPoint.y() < rect->top() + rect->height() / 2;
        return DragAndDropElement<TaskPtr>{task, upper ? DropDirection::top : DropDirection::bottom};
    }
    return std::nullopt;
}

void PCTodoAllFragment::setWillDropTask(std::optional<DragAndDropElement<TaskPtr>> element) {
    const bool same = element.has_value() == willDropTask_.has_value() &&
                      (!element || (element->element == willDropTask_->element && element->direction == willDropTask_->direction));
    willDropTask_ = std::move(element);
    if (!same) rebuild();
}

bool PCTodoAllFragment::eventFilter(QObject* watched, QEvent* event) {
    if (watched != list_->viewport()) return false;
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (!drag->mimeData()->hasFormat(taskMoveFormat)) return false;
        drag->setDropAction(Qt::MoveAction);
        drag->accept();
        setWillDropTask(getPointTask(list_->viewport()->mapToGlobal(drag->position().toPoint())));
        return true;
    }
    case QEvent::DragLeave:
        setWillDropTask(std::nullopt);
        return false;
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        TaskAllState& state = controller_->state();
        if (state.moveTask.value() && willDropTask_) controller_->onDragTask(state.moveTask.value(), *willDropTask_);
        drop->acceptProposedAction();
        state.moveTask.setValue(nullptr);
        willDropTask_.reset();
        rebuild();
        return true;
    }
    default:
        return false;
    }
}

}  // namespace iw::calendar
