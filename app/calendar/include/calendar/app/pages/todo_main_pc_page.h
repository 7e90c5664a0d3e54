#pragma once
// TodoMainPCPage: the to-do tab: the sidebar, and 210 px in the view of the shown entry (the all
// view for all and completed, the group view otherwise; each made once and kept). Every press on
// the page goes to the shown view's controller first (a press outside the rows ends a
// selection). UI thread.

#include "calendar/app/controllers/todo_controller.h"

#include <QPointer>
#include <QWidget>

class QStackedLayout;

namespace iw::calendar {

class PCTodoAllFragment;
class PCTodoSideBar;
class TaskGroupFragment;

class TodoMainPCPage final : public QWidget {
    Q_OBJECT
public:
    explicit TodoMainPCPage(std::shared_ptr<TodoController> controller, QWidget* parent = nullptr);
    ~TodoMainPCPage() override;

    PCTodoSideBar* sideBar() const { return sideBar_; }
    // The view shown; null while no entry is shown.
    QWidget* currentFragment() const { return currentFragment_; }
    // Shows the view of the shown entry, made on first use.
    QWidget* getFragmentContent();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::shared_ptr<TodoController> controller_;
    PCTodoSideBar* sideBar_;
    QStackedLayout* views_;
    QWidget* empty_;
    QPointer<QWidget> currentFragment_;
    PCTodoAllFragment* allFragment_ = nullptr;
    TaskGroupFragment* groupFragment_ = nullptr;
};

}  // namespace iw::calendar
