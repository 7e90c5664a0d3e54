#pragma once
// TodoDatePickerDialog: the due-date dialog, 291 × 400: a month wheel and a year wheel (month first
// in English, year first otherwise), the paged month calendar, and Cancel or Clear left of OK.
// The wheels (date_wheel.h) move one item per step; a wheel or a day sets the selection (the day kept where the
// month has it, 29 February into a year without it becomes 1 March); paging the calendar moves
// the wheels and the selection. Dates run from 1 January 2000 to 31 December 2099; a starting
// date outside is clamped. OK answers the selection (untouched: the starting date and time).
// UI thread only.

#include <QDateTime>
#include <QDialog>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class QPushButton;

namespace iw::calendar {

enum class DatePickerDialogMode { twoActionConfirm, twoActionClearConfirm };

namespace Dimens {
// 31 December 2099, 00:00 local time: the latest date that can be picked.
QDateTime dateMaxTime();
}  // namespace Dimens

// The text of the month (0 January … 11 December).
QString getMonth(int monthIndex);

class DateWheel;
class TodoDatePicker;

class TodoDatePickerDialog final : public QDialog {
    Q_OBJECT
public:
    TodoDatePickerDialog(DatePickerDialogMode mode, QDateTime firstDate, QDateTime initialDate, QDateTime lastDate,
                         std::function<void()> onClear, QWidget* parent = nullptr);

    // Shows the dialog over the parent: the picked date, or none (Cancel, Clear, Esc).
    static QCoro::Task<std::optional<QDateTime>> ask(QWidget* parent, DatePickerDialogMode mode, QDateTime initialDate,
                                                     std::function<void()> onClear);
    // The dialog for a due date that may be none: from it with Clear offered, or from now with Cancel.
    static QCoro::Task<std::optional<QDateTime>> askForDue(QWidget* parent, QDateTime due, std::function<void()> onClear);

    const QDateTime& selectedDate() const { return selectedDate_; }
    DateWheel* monthWheel() const { return monthWheel_; }
    DateWheel* yearWheel() const { return yearWheel_; }
    TodoDatePicker* calendar() const { return calendar_; }
    QPushButton* leftButton() const { return left_; }
    QPushButton* confirmButton() const { return confirm_; }

private:
    void selectYear(int index);
    void selectMonth(int index);
    void setSelected(QDateTime date);

    QDate first_, last_;
    QDateTime selectedDate_;
    DateWheel* monthWheel_;
    DateWheel* yearWheel_;
    TodoDatePicker* calendar_;
    QPushButton* left_;
    QPushButton* confirm_;
    std::shared_ptr<std::optional<QDateTime>> answer_ = std::make_shared<std::optional<QDateTime>>();
};

// The paged month calendar: the weekday row and the day grid (no month title: the wheels name
// the month); the selected day is a black disc, today a black ring. Arrows move the focused day by ±1 and ±7
// within the range, Enter selects it; Page Up and Page Down page the month.
class TodoDatePicker final : public QWidget {
    Q_OBJECT
public:
    TodoDatePicker(QDate first, QDate last, QWidget* parent = nullptr);

    void setSelected(QDate date);  // also shows its month
    QDate selected() const { return selected_; }
    QDate focused() const { return focused_; }
    QDate displayedMonth() const { return month_; }
    // Pages the shown month by the count, within the range.
    void page(int months);

signals:
    void dateChanged(QDate date);
    void displayedMonthChanged(QDate month);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QRect dayRect(QDate day) const;
    QDate first_, last_, selected_, focused_, month_;
};

}  // namespace iw::calendar
