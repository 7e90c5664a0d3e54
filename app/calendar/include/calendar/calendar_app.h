#pragma once
// The to-do tab's content. Until the to-do screens are built it shows the tab's title.

#include <QWidget>

namespace iw::calendar {

class CalendarApp final : public QWidget {
    Q_OBJECT
public:
    explicit CalendarApp(QWidget* parent = nullptr);
};

}  // namespace iw::calendar
