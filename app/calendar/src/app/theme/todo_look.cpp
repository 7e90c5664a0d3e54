/*
 * Gathers the fonts, colours and small widgets that give the to-do views a common look.
 */
#include "calendar/app/theme/todo_look.h"

#include "calendar/common/time_utils.h"
#include "lib_base/ui/ui_theme.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>

namespace iw::calendar::look {

QFont font(int pixelSize) { return ui::bodyFontAt(pixelSize); }

// Changes only the text colour in a copy of the label's palette, leaving its other colours as they
// were.
void styleLabel(QLabel* label, const QColor& colour, int pixelSize) {
    label->setFont(font(pixelSize));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

void applyInputRules(QLineEdit* field) {
    field->setMaxLength(kInputMaxLength);
    field->setFont(font(14));
    // %1 occurs twice, and the first arg() fills both places with the accent colour; the second
    // fills the radius.
    field->setStyleSheet(QStringLiteral("QLineEdit { border: 1px solid %1; border-radius: %2px; padding: 0 8px; color: #383838;"
                                        " selection-background-color: %1; background: white; }")
                             .arg(accent.name())
                             .arg(kRadius));
}

QColor dueLabelColour(const TaskEntity& task) {
    // Tested before the due time, so a completed task is faded even when it is overdue.
    if (task.status == statusCompleted) return faded;
    return isOverdueTime(task.dueTimeOrZero()) ? alert : text;
}

// Builds an input field with a due date chip beside it. The given filter gets the events of both,
// so it has to tell them apart by the watched object. All widgets belong to the returned row and
// go with it.
DueEditRow dueEditRow(QWidget* parent, QObject* filter) {
    auto* row = new QWidget(parent);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    auto* field = new QLineEdit(row);
    field->setFixedHeight(kRowHeight);
    applyInputRules(field);
    field->installEventFilter(filter);
    line->addWidget(field);
    auto* chip = new QLabel(row);
    chip->setCursor(Qt::PointingHandCursor);
    chip->installEventFilter(filter);
    line->addWidget(chip);
    return {row, field, chip};
}

// The chip shows either a formatted time or a calendar icon. Each branch clears what the other one
// set, because the same label is reused when a date is added or removed.
void showDueChip(QLabel* chip, const QDateTime& due) {
    if (due.isValid()) {
        chip->setPixmap({});
        chip->setText(formatTodoTime(due.toMSecsSinceEpoch()));
        styleLabel(chip, accent, 14);
        chip->setStyleSheet(QStringLiteral("background: %1; border-radius: 7px; padding: 4px 8px;").arg(selected.name()));
    } else {
        chip->setText({});
        // Otherwise the icon would keep the coloured background and padding of the date.
        chip->setStyleSheet({});
        chip->setPixmap(QIcon(iconPath(QStringLiteral("ic_calendar.svg"))).pixmap(20, 20));
    }
}

QString iconPath(const QString& name) { return QStringLiteral(":/calendar/assets/icons/") + name; }

QLabel* iconLabel(const QString& name, int size, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setFixedSize(size, size);
    // The pixel ratio keeps the icon sharp on dense screens: size 20 at ratio 2 gives 40 by 40
    // pixels, still shown as 20.
    label->setPixmap(QIcon(iconPath(name)).pixmap(QSize(size, size), label->devicePixelRatioF()));
    return label;
}

}  // namespace iw::calendar::look
