#include "calendar/calendar_app.h"

#include "lib_base/translation.h"

#include <QLabel>
#include <QVBoxLayout>

namespace iw::calendar {

CalendarApp::CalendarApp(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("calendarApp"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    auto* title = new QLabel(iw::tr(QStringLiteral("tandro_home_tab_title_todo")), this);
    QFont font = title->font();
    font.setPixelSize(20);
    font.setBold(true);
    title->setFont(font);
    layout->addWidget(title);
    layout->addStretch(1);
}

}  // namespace iw::calendar
