#include "calendar/app/views/task_group_fragment.h"

#include "calendar/app/states/todo_state.h"
#include "calendar/app/states/virtual_lists.h"
#include "calendar/app/views/fragment_title.h"
#include "calendar/app/views/task_view_parts.h"
#include "calendar/app/widgets/popup_menu_region.h"
#include "calendar/app/widgets/task_item_widget.h"
#include "calendar/app/widgets/tips_dialog.h"
#include "calendar/app/widgets/todo_date_picker_dialog.h"
#include "lib_base/translation.h"

#include <QScrollArea>
#include <QVBoxLayout>

namespace iw::calendar {

TaskGroupFragment::TaskGroupFragment(QWidget* parent) : QWidget(parent), controller_(TaskGroupController::get()) {
    setObjectName(QStringLiteral("taskGroupFragment"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    title_ = new FragmentTitle(this);
    title_->setOnChangeTitle([this](const QString& title) { controller_->onChangeTitle(title); });
    title_->setOnDelete([this] { showDeleteGroupTips(); });
    layout->addWidget(title_);
    newTaskWidget_ = new NewTaskWidget([this](TaskPtr task) { controller_->onNewTask(std::move(task)); }, this);
    auto* newTaskBox = new QWidget(this);
    auto* newTaskLine = new QVBoxLayout(newTaskBox);
    newTaskLine->setContentsMargins(24, 0, 25, 8);
    newTaskLine->addWidget(newTaskWidget_);
    layout->addWidget(newTaskBox);
    list_ = new QScrollArea(this);
    list_->setFrameShape(QFrame::NoFrame);
    list_->setWidgetResizable(true);
    layout->addWidget(list_, 1);
    connect(controller_.get(), &TaskGroupController::refreshRequested, this, &TaskGroupFragment::rebuild, Qt::QueuedConnection);
    rebuild();
}

void TaskGroupFragment::rebuild() {
    TaskGroupState& state = controller_->state();
    const TaskGroupPtr shown = TodoState::get()->viewTaskGroup.value();
    showTitle(shown);
    const bool planned = state.taskGroupType == TaskGroupType::planning;
    newTaskWidget_->defaultToday = planned;
    if (state.isFragmentChanged) {
        newTaskWidget_->onReset();
        state.isFragmentChanged = false;
    }
    state.taskRectKeys.clear();
    auto* content = new QWidget;
    auto* rows = new QVBoxLayout(content);
    rows->setContentsMargins(24, 0, 25, 0);
    rows->setSpacing(0);
    const QString groupKey = shown ? shown->taskListId.value_or(shown->obsTitle()) : QString();
    if (planned) {
        for (const QString& title : state.planTitleList.items())
            rows->addWidget(section(groupKey + u'/' + title, title, controller_->getPlanTasks(title), false));
    } else {
        for (const TaskPtr& task : state.taskList.items()) rows->addWidget(taskRow(task));
        if (!state.taskCompletedList.items().empty())
            rows->addWidget(section(groupKey + QStringLiteral("/completed"), iw::tr(QLatin1String(completedKey)),
                                    state.taskCompletedList.items(), true));
    }
    rows->addStretch();
    list_->setWidget(content);
}

void TaskGroupFragment::showTitle(const TaskGroupPtr& shown) {
    // The title follows the shown group's, also when its sidebar row renames it.
    disconnect(titleWatch_);
    title_->setTitle(shown ? shown->obsTitle() : QString(), shown && shown->taskListId);
    if (!shown) return;
    titleWatch_ = connect(shown.get(), &TaskGroupEntity::obsTitleChanged, this,
                          [this, group = shown.get()] { title_->setTitle(group->obsTitle(), group->taskListId.has_value()); });
}

QWidget* TaskGroupFragment::section(const QString& key, const QString& title, const TaskList& tasks, bool startOpen) {
    std::shared_ptr<ExpandTileController>& expander = expandControllers_[key];
    if (!expander) expander = std::make_shared<ExpandTileController>(startOpen);
    std::vector<QWidget*> rows;
    for (const TaskPtr& task : tasks) rows.push_back(taskRow(task));
    QWidget* titleLabel = nullptr;
    return taskSection(title, std::move(rows), expander, [](bool) {}, &titleLabel);
}

QWidget* TaskGroupFragment::taskRow(const TaskPtr& task) {
    auto* row = new TaskItemWidget(
        task, [this](TaskPtr t) { controller_->onUpdateTaskStatus(std::move(t)); },
        [this](TaskPtr t) { t ? controller_->onSelectTask(t) : controller_->clearTaskSelectState(); },
        [this, task](TaskPtr t) { controller_->onUpdateTask(std::move(t), task); },
        [this](TaskPtr t) { controller_->onLickClick(std::move(t)); },
        [this](bool editing) {
            if (editing) newTaskWidget_->onReset();
        });
    auto* area = new TaskDragArea(
        row,
        [this, task]() -> QMimeData* {
            controller_->state().moveTask.setValue(task);
            return taskDragData(*task, QStringLiteral("group"));
        },
        [this] { controller_->state().moveTask.setValue(nullptr); });
    controller_->state().taskRectKeys.put(task, RectKey(area));
    const TaskMenuActions actions{
        .pickDate = [this, task] { showDateDialog(task); },
        .moveTo = [this](TaskGroupPtr group) { controller_->onMoveTask(std::move(group)); },
        .deleteTasks = [this] { showDeleteTips(); },
    };
    auto* region = new PopupMenuRegion(area, taskMenu(*task, controller_->state().moveGroupList.items(), actions), {},
                               [this, task] { controller_->onRightTask(task); });
    region->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    return region;
}

QCoro::Task<> TaskGroupFragment::showDateDialog(TaskPtr task) {
    const bool dated = task->dueTimeOrZero() > 0;
    const QDateTime start = dated ? QDateTime::fromMSecsSinceEpoch(task->dueTimeOrZero()) : QDateTime::currentDateTime();
    const QPointer<TaskGroupFragment> self(this);
    const std::optional<QDateTime> picked =
        co_await TodoDatePickerDialog::ask(window(), dated ? DatePickerDialogMode::twoActionClearConfirm : DatePickerDialogMode::twoActionConfirm,
                                           start, [self] {
                                               if (self) self->controller_->onResetDate(std::nullopt);
                                           });
    if (self && picked) co_await self->controller_->onResetDate(*picked);
}

QCoro::Task<> TaskGroupFragment::showDeleteTips() {
    const QPointer<TaskGroupFragment> self(this);
    const std::optional<bool> answer =
        co_await TipsDialog::ask(window(), iw::tr(QStringLiteral("assistant_alert_title_hint")), iw::tr(QStringLiteral("to_do_delete_task_tips")),
                                 iw::tr(QStringLiteral("to_do_delete")));
    if (self && answer == true) co_await self->controller_->onDeleteTasks();
}

QCoro::Task<> TaskGroupFragment::showDeleteGroupTips() {
    const QPointer<TaskGroupFragment> self(this);
    const std::optional<bool> answer =
        co_await TipsDialog::ask(window(), iw::tr(QStringLiteral("assistant_alert_title_hint")),
                                 iw::tr(QStringLiteral("to_do_delete_tak_group_tips")), iw::tr(QStringLiteral("to_do_delete")));
    if (self && answer == true) co_await self->controller_->onDeleteTaskGroup();
}

}  // namespace iw::calendar
