#include "calendar/calendar_app.h"

#include "calendar/app/pages/todo_main_pc_page.h"
#include "calendar/injection.h"

#include <QVBoxLayout>

namespace iw::calendar {

CalendarApp::CalendarApp(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("calendarApp"));
    injection::init();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    page_ = new TodoMainPCPage(TodoController::get(), this);
    layout->addWidget(page_);
}

}  // namespace iw::calendar
