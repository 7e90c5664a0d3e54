#pragma once
// The to-do tab's content: registers the to-do data layer, then shows the to-do main page over
// the registered main controller.

#include <QWidget>

namespace iw::calendar {

class TodoMainPCPage;

class CalendarApp final : public QWidget {
    Q_OBJECT
public:
    explicit CalendarApp(QWidget* parent = nullptr);

    TodoMainPCPage* page() const { return page_; }

private:
    TodoMainPCPage* page_;
};

}  // namespace iw::calendar
