#include "calendar/app/widgets/todo_date_picker_dialog.h"

#include "calendar/app/theme/todo_look.h"
#include "calendar/app/widgets/date_wheel.h"
#include "lib_base/interface_locale.h"
#include "lib_base/translation.h"
#include "lib_base/ui/dialog_presenter.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace iw::calendar {
namespace {

// The weekday row, then six week rows that share the height left, at most kWeekHeight each.
constexpr int kWeekdayHeight = 28, kWeekHeight = 32, kLeastWeekHeight = 24;

QPushButton* arrowButton(const QString& icon, QWidget* parent) {
    auto* button = new QPushButton(parent);
    button->setIcon(QIcon(look::iconPath(icon)));
    button->setIconSize(QSize(16, 16));
    button->setFlat(true);
    button->setFixedSize(24, 18);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// Stacks an up arrow, the wheel and a down arrow. Adding the wheel to the layout reparents it to
// the column, and using it as the connection context drops both connections when it is destroyed.
QWidget* wheelColumn(DateWheel* wheel, QWidget* parent) {
    auto* column = new QWidget(parent);
    auto* lines = new QVBoxLayout(column);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(0);
    QPushButton* up = arrowButton(QStringLiteral("ic_arrow_up.svg"), column);
    QPushButton* down = arrowButton(QStringLiteral("ic_arrow_down.svg"), column);
    QObject::connect(up, &QPushButton::clicked, wheel, [wheel] { wheel->arrowStep(-1); });
    QObject::connect(down, &QPushButton::clicked, wheel, [wheel] { wheel->arrowStep(1); });
    lines->addWidget(up, 0, Qt::AlignHCenter);
    lines->addWidget(wheel);
    lines->addWidget(down, 0, Qt::AlignHCenter);
    return column;
}

// QColor::name() yields #RRGGBB, so an alpha value in either colour is dropped.
QPushButton* actionButton(const QString& text, const QColor& background, const QColor& colour, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setFixedSize(109, 30);
    button->setFont(look::font(16));
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: 4px; }")
                              .arg(background.name(), colour.name()));
    return button;
}

}  // namespace

// Midnight at the start of the last day. The dialog keeps just the date part, so the whole of 31
// December 2099 can be picked.
QDateTime Dimens::dateMaxTime() { return QDateTime(QDate(2099, 12, 31), QTime(0, 0)); }

// The index is zero-based, unlike QDate::month(). Clamping makes 12 give December instead of
// reading past the table.
QString getMonth(int monthIndex) {
    static const char* const keys[] = {"to_do_date_month_jan", "to_do_date_month_feb", "to_do_date_month_mar", "to_do_date_month_apr",
                                       "to_do_date_month_may", "to_do_date_month_jun", "to_do_date_month_jul", "to_do_date_month_aug",
                                       "to_do_date_month_sept", "to_do_date_month_oct", "to_do_date_month_nov", "to_do_date_month_dec"};
    return iw::tr(QLatin1String(keys[std::clamp(monthIndex, 0, 11)]));
}

TodoDatePickerDialog::TodoDatePickerDialog(DatePickerDialogMode mode, QDateTime firstDate, QDateTime initialDate, QDateTime lastDate,
                                           std::function<void()> onClear, QWidget* parent)
    : QDialog(parent), first_(firstDate.date()), last_(lastDate.date()) {
    setFixedSize(291, 400);
    setStyleSheet(QStringLiteral("TodoDatePickerDialog { background: white; border-radius: 8px; }"));
    // A start outside the range is clamped into it (its time of day kept).
    selectedDate_ = initialDate;
    if (initialDate.date() < first_) selectedDate_.setDate(first_);
    if (initialDate.date() > last_) selectedDate_.setDate(last_);

    QStringList years, months;
    // One row per year, both ends included: the range 2000 to 2099 that ask passes gives 100 rows.
    for (int year = first_.year(); year <= last_.year(); ++year) years << QString::number(year) + iw::tr(QStringLiteral("to_do_year"));
    for (int month = 0; month < 12; ++month) months << getMonth(month);
    // Row 0 is the first year of the range, so 2024 in a range from 2000 starts on row 24. The
    // clamping above keeps this row inside the list.
    yearWheel_ = new DateWheel(years, selectedDate_.date().year() - first_.year(), 100, this);
    // Wide enough for the longest month name of the translations.
    monthWheel_ = new DateWheel(months, selectedDate_.date().month() - 1, 90, this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    auto* header = new QHBoxLayout;
    header->addStretch();
    // Locale names such as en_US put the month wheel on the left; other languages get the year
    // first.
    const bool monthFirst = interfaceLocale().name().contains(QLatin1String("en"));
    header->addWidget(wheelColumn(monthFirst ? monthWheel_ : yearWheel_, this));
    header->addSpacing(12);
    header->addWidget(wheelColumn(monthFirst ? yearWheel_ : monthWheel_, this));
    header->addStretch();
    layout->addLayout(header);

    calendar_ = new TodoDatePicker(first_, last_, this);
    calendar_->setSelected(selectedDate_.date());
    // The stretch gives the grid all the height that the header and buttons leave in the
    // fixed-size dialog, and dayRect divides it among the weeks.
    layout->addWidget(calendar_, 1);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(14);
    buttons->addStretch();
    // The mode decides both the left button's label and, through the capture below, what a click
    // on it does.
    const bool clears = mode == DatePickerDialogMode::twoActionClearConfirm;
    left_ = actionButton(iw::tr(clears ? QStringLiteral("to_do_clear") : QStringLiteral("to_do_cancel")), QColor::fromRgba(0xFFE0E0E0),
                         look::text, this);
    confirm_ = actionButton(iw::tr(QStringLiteral("to_do_confirm")), look::accent, Qt::white, this);
    buttons->addWidget(left_);
    buttons->addWidget(confirm_);
    buttons->addStretch();
    layout->addLayout(buttons);

    // Connected after the wheels and the grid have their starting values, because the slots go
    // through setSelected, which needs calendar_ to exist.
    connect(yearWheel_, &DateWheel::currentRowChanged, this, &TodoDatePickerDialog::selectYear);
    connect(monthWheel_, &DateWheel::currentRowChanged, this, &TodoDatePickerDialog::selectMonth);
    // A picked day gets midnight as its time. The initial date keeps its own time of day if it is
    // confirmed untouched.
    connect(calendar_, &TodoDatePicker::dateChanged, this, [this](QDate day) { setSelected(QDateTime(day, QTime(0, 0))); });
    // Turns the shown month into wheel rows: March 2024 in a range from 2000 becomes year row 24
    // and month row 2.
    connect(calendar_, &TodoDatePicker::displayedMonthChanged, this, [this](QDate month) {
        yearWheel_->setCurrentRow(month.year() - first_.year());
        monthWheel_->setCurrentRow(month.month() - 1);
    });
    connect(left_, &QPushButton::clicked, this, [this, clears, onClear = std::move(onClear)] {
        if (!clears) {
            ui::closeDialog(this, false);
            return;
        }
        // The clear action closes the dialog without a result first, then clears the caller's date.
        ui::closeDialog(this, std::nullopt);
        if (onClear) onClear();
    });
    connect(confirm_, &QPushButton::clicked, this, [this] {
        *answer_ = selectedDate_;
        // The answer is stored before closing, because ask reads it as soon as showDialog has
        // finished.
        ui::closeDialog(this, true);
    });
}

void TodoDatePickerDialog::selectYear(int index) {
    const QDate date = selectedDate_.date();
    // Not clamped: 29 February into a year without it runs on to 1 March.
    setSelected(QDateTime(QDate(first_.year() + index, date.month(), 1).addDays(date.day() - 1), QTime(0, 0)));
}

// Here the day is cut to the length of the new month, so 31 January 2024 becomes 29 February 2024
// and not a day in March.
void TodoDatePickerDialog::selectMonth(int index) {
    const QDate date = selectedDate_.date();
    const QDate firstOfMonth(date.year(), index + 1, 1);
    setSelected(QDateTime(QDate(date.year(), index + 1, std::min(date.day(), firstOfMonth.daysInMonth())), QTime(0, 0)));
}

// The one place where a changed selection is clamped to the range. The grid's own setSelected
// emits no signal, so updating it from here cannot loop back into this method.
void TodoDatePickerDialog::setSelected(QDateTime date) {
    if (date.date() > last_) date.setDate(last_);
    if (date.date() < first_) date.setDate(first_);
    selectedDate_ = date;
    calendar_->setSelected(date.date());
}

QCoro::Task<std::optional<QDateTime>> TodoDatePickerDialog::ask(QWidget* parent, DatePickerDialogMode mode, QDateTime initialDate,
                                                                std::function<void()> onClear) {
    auto* dialog =
        new TodoDatePickerDialog(mode, QDateTime(QDate(2000, 1, 1), QTime(0, 0)), initialDate, Dimens::dateMaxTime(), std::move(onClear));
    // The dialog and this coroutine share the answer, so it can still be read after the dialog is
    // gone.
    const std::shared_ptr<std::optional<QDateTime>> answer = dialog->answer_;
    const std::optional<bool> closed = co_await ui::showDialog(parent, dialog, ui::Dismissible::Yes);
    // Cancel closes with false and clear with nullopt; neither equals true, so both end as no
    // date.
    co_return closed == true ? *answer : std::nullopt;
}

// An invalid due means that no date is set yet: the dialog then opens on the current moment with a
// cancel button. With a valid due the left button clears instead. Clearing also returns nullopt,
// so onClear is what tells the caller of it.
QCoro::Task<std::optional<QDateTime>> TodoDatePickerDialog::askForDue(QWidget* parent, QDateTime due, std::function<void()> onClear) {
    const bool dated = due.isValid();
    QCoro::Task<std::optional<QDateTime>> asking =
        ask(parent, dated ? DatePickerDialogMode::twoActionClearConfirm : DatePickerDialogMode::twoActionConfirm,
            dated ? due : QDateTime::currentDateTime(), std::move(onClear));
    co_return co_await std::move(asking);
}

TodoDatePicker::TodoDatePicker(QDate first, QDate last, QWidget* parent) : QWidget(parent), first_(first), last_(last) {
    // Strong focus takes both Tab and clicks, so keyPressEvent works after either.
    setFocusPolicy(Qt::StrongFocus);
    // 28 for the weekday row plus six weeks of 24 makes 172, the least height at which dayRect's
    // rows all fit.
    setMinimumHeight(kWeekdayHeight + 6 * kLeastWeekHeight);
}

// Emits nothing; the click and key handlers emit dateChanged themselves. Selecting the same date
// again leaves the shown month alone. month_ is always set to the first day of a month, which
// dayRect and the day loops rely on.
void TodoDatePicker::setSelected(QDate date) {
    const bool other = date != selected_;
    selected_ = focused_ = date;
    if (other) month_ = QDate(date.year(), date.month(), 1);
    update();
}

void TodoDatePicker::page(int months) {
    const QDate target = month_.addMonths(months);
    // Compares month starts, so a range that begins or ends in mid-month can still show that
    // month. A page beyond the range does nothing, and a successful one leaves selected_ and
    // focused_ as they are.
    if (target < QDate(first_.year(), first_.month(), 1) || target > QDate(last_.year(), last_.month(), 1)) return;
    month_ = target;
    update();
    emit displayedMonthChanged(month_);
}

// Painting and hit testing both use this rectangle, so they cannot drift apart. March 2024 starts
// on a Friday, giving offset 5; the 15th then has index 19, which is column 5 of week row 2, both
// counted from zero.
QRect TodoDatePicker::dayRect(QDate day) const {
    const int cell = width() / 7;
    const int offset = month_.dayOfWeek() % 7;  // Sunday first
    const int index = offset + day.day() - 1;
    // Always divided by six, since an offset of 6 plus 31 days needs 37 cells, more than five
    // weeks hold. A height of 190 gives rows of 27.
    const int week = std::clamp((height() - kWeekdayHeight) / 6, kLeastWeekHeight, kWeekHeight);
    return QRect((index % 7) * cell, kWeekdayHeight + (index / 7) * week, cell, week);
}

void TodoDatePicker::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(look::font(14));
    painter.setPen(look::text);
    const int cell = width() / 7;
    painter.setPen(look::count);
    // QLocale numbers the days from Monday as 1 to Sunday as 7, so the first column asks for 7 and
    // the others for their own index.
    for (int i = 0; i < 7; ++i)
        painter.drawText(QRect(i * cell, 0, cell, kWeekdayHeight), Qt::AlignCenter,
                         interfaceLocale().dayName(i == 0 ? 7 : i, QLocale::NarrowFormat));
    const QDate today = QDate::currentDate();
    // Stops at the first day of the next month, so cells outside the shown month stay empty.
    for (QDate day = month_; day.month() == month_.month(); day = day.addDays(1)) {
        const QRect box = dayRect(day);
        // Leaves two pixels of the row free: a row of 24 gets a disc of 22, a row of 32 is held at
        // 28.
        const int discSize = std::min(28, box.height() - 2);
        const QRect disc(box.center().x() - discSize / 2, box.center().y() - discSize / 2, discSize, discSize);
        const bool inRange = day >= first_ && day <= last_;
        QColor numeral = inRange ? QColor(Qt::black) : look::faded;
        // The selection takes precedence over today's ring, and its numeral turns white to show on
        // the black disc.
        if (day == selected_) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(Qt::black);
            painter.drawEllipse(disc);
            numeral = Qt::white;
        } else if (day == today) {
            painter.setPen(QPen(Qt::black, 1));
            painter.setBrush(Qt::NoBrush);
            painter.drawEllipse(disc);
        }
        // Marks the day Enter would select, and only while the grid has keyboard focus.
        if (day == focused_ && hasFocus() && day != selected_) painter.fillRect(disc, QColor(0, 0, 0, 30));
        painter.setPen(numeral);
        painter.drawText(box, Qt::AlignCenter, QString::number(day.day()));
    }
}

void TodoDatePicker::mousePressEvent(QMouseEvent* event) {
    // Clicks on the weekday row, on empty cells or on days outside the range match no day and
    // change nothing.
    for (QDate day = month_; day.month() == month_.month(); day = day.addDays(1))
        if (dayRect(day).contains(event->position().toPoint()) && day >= first_ && day <= last_) {
            setSelected(day);
            emit dateChanged(day);
            return;
        }
}

// Arrow keys move only the focused day; Enter makes it the selection and reports it. The page keys
// go through page() and return before the movement code below.
void TodoDatePicker::keyPressEvent(QKeyEvent* event) {
    int by = 0;
    switch (event->key()) {
    case Qt::Key_Left: by = -1; break;
    case Qt::Key_Right: by = 1; break;
    case Qt::Key_Up: by = -7; break;
    case Qt::Key_Down: by = 7; break;
    case Qt::Key_PageUp: page(-1); return;
    case Qt::Key_PageDown: page(1); return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        setSelected(focused_);
        emit dateChanged(focused_);
        return;
    // The base class ignores the event, so keys not handled here travel on to the parent.
    default: QWidget::keyPressEvent(event); return;
    }
    const QDate moved = focused_.addDays(by);
    // A move past either end is dropped whole, not shortened: Down on 28 December 2099 leaves the
    // focus there.
    if (moved < first_ || moved > last_) return;
    focused_ = moved;
    // The shown month follows the focus, so Right on 31 January turns to February and tells the
    // dialog to move its wheels.
    if (moved.month() != month_.month() || moved.year() != month_.year()) {
        month_ = QDate(moved.year(), moved.month(), 1);
        emit displayedMonthChanged(month_);
    }
    update();
}

}  // namespace iw::calendar
