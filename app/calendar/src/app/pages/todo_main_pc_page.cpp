/*
 * Puts the side bar next to a stack that shows the view for the selected group. Both
 * refreshRequested and a change of viewTaskGroup lead, through queued connections, to
 * getFragmentContent(), which chooses the stack page. The two fragments are created when first
 * needed and then kept. A filter on the whole application passes mouse presses inside this page to
 * the controller of the visible fragment.
 */
#include "calendar/app/pages/todo_main_pc_page.h"

#include "calendar/app/pages/pc_todo_side_bar.h"
#include "calendar/app/states/virtual_lists.h"
#include "calendar/app/theme/todo_look.h"
#include "calendar/app/views/pc_todo_all_fragment.h"
#include "calendar/app/views/task_group_fragment.h"
#include "lib_base/ui/ui_theme.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QStackedLayout>

namespace iw::calendar {

TodoMainPCPage::TodoMainPCPage(std::shared_ptr<TodoController> controller, QWidget* parent)
    : QWidget(parent), controller_(std::move(controller)) {
    setObjectName(QStringLiteral("todoMainPage"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, ui::uiTheme().surface);
    setPalette(palette);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    sideBar_ = new PCTodoSideBar(this);
    row->addWidget(sideBar_);
    auto* side = new QWidget(this);
    views_ = new QStackedLayout(side);
    empty_ = new QWidget(side);
    views_->addWidget(empty_);
    row->addWidget(side, 1);
    // Updates are applied from the event loop: a controller closing while the window is torn
    // down then rebuilds nothing half-destroyed.
    connect(
        controller_.get(), &TodoController::refreshRequested, this,
        [this] {
            sideBar_->rebuild();
            getFragmentContent();
        },
        Qt::QueuedConnection);
    connect(controller_->state().viewTaskGroup.notifier(), &ui::ObservableNotifier::changed, this, &TodoMainPCPage::getFragmentContent,
            Qt::QueuedConnection);
    // Installed on the application because presses land on child widgets, and a filter on the page
    // alone would miss them.
    qApp->installEventFilter(this);
    getFragmentContent();
}

TodoMainPCPage::~TodoMainPCPage() { qApp->removeEventFilter(this); }

// Returns the page now visible, or null when no group is selected and the empty widget is shown.
QWidget* TodoMainPCPage::getFragmentContent() {
    const TaskGroupPtr shown = controller_->state().viewTaskGroup.value();
    if (!shown) {
        currentFragment_ = nullptr;
        views_->setCurrentWidget(empty_);
        return nullptr;
    }
    if (isVirtualList(*shown, allKey) || isVirtualList(*shown, completedKey)) {
        // The stack takes ownership of the fragment, and later calls reuse it, so its widget state
        // survives a switch to another group.
        if (!allFragment_) views_->addWidget(allFragment_ = new PCTodoAllFragment);
        currentFragment_ = allFragment_;
    } else {
        if (!groupFragment_) views_->addWidget(groupFragment_ = new TaskGroupFragment);
        currentFragment_ = groupFragment_;
    }
    views_->setCurrentWidget(currentFragment_);
    return currentFragment_;
}

bool TodoMainPCPage::eventFilter(QObject* watched, QEvent* event) {
    // Runs for every event in the application, so the cheap type test comes first. Watched objects
    // can also be non-widgets such as windows, which the cast below must not see.
    if (event->type() != QEvent::MouseButtonPress || !currentFragment_ || !watched->isWidgetType()) return false;
    auto* widget = static_cast<QWidget*>(watched);
    // Presses in other windows, such as dialogs, are ignored.
    if (widget != this && !isAncestorOf(widget)) return false;
    const auto& press = static_cast<const QMouseEvent&>(*event);
    if (currentFragment_ == allFragment_) allFragment_->controller().onCheckClickTaskItem(press);
    else groupFragment_->controller().onCheckClickTaskItem(press);
    // The press is only observed; returning true would keep it from the widget that was clicked.
    return false;
}

}  // namespace iw::calendar
