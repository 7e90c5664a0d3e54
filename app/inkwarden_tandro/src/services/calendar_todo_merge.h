#pragma once
// The home controller's to-do merges over the to-do package: the offer after a sign-in (the
// offline rows into the account), the move of an unlinked account's rows into the signed-out
// database (the all-tasks controller's), and that controller's removal with the home window.

#include "ui/home/home_neighbours.h"

namespace iw::shell {

class CalendarTodoMerge final : public TodoMerge {
public:
    QCoro::Task<> runMergeOffer() override;
    QCoro::Task<> showMergeToDefaultDialog(QString userId) override;
    void removeController() override;
};

}  // namespace iw::shell
