#include "calendar/calendar_app.h"

#include "lib_base/translation.h"
#include "lib_base/ui/titled_stand_in.h"

namespace iw::calendar {

CalendarApp::CalendarApp(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("calendarApp"));
    ui::buildTitledStandIn(this, iw::tr(QStringLiteral("tandro_home_tab_title_todo")));
}

}  // namespace iw::calendar
