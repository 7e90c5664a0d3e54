#pragma once
// The look and input rules the to-do screens share: the item backgrounds, the due label's
// colours, the text styles, and the one rule of every to-do text field (at most 199 characters,
// an outline of 1 px in the accent colour with corners of 7).

#include "calendar/domain/task_entity.h"

#include <QColor>
#include <QDateTime>
#include <QFont>

class QLabel;
class QLineEdit;
class QWidget;

namespace iw::calendar::look {

inline constexpr int kInputMaxLength = 199;
inline constexpr int kRadius = 7;
inline constexpr int kRowHeight = 42;
inline constexpr int kSideBarWidth = 210;

inline const QColor accent = QColor::fromRgba(0xFF368BC1);
inline const QColor hover = QColor::fromRgba(0xFFD0E7F3);
inline const QColor selected = QColor::fromRgba(0xFFA4D0E6);
inline const QColor text = QColor::fromRgba(0xFF383838);
inline const QColor faded = QColor::fromRgba(0xFFC5C5C5);
inline const QColor alert = QColor::fromRgba(0xFFE2473E);
inline const QColor line = QColor::fromRgba(0xFFEFEFEF);
inline const QColor count = QColor::fromRgba(0xFF828282);

// A font of the theme's body family at the pixel size.
QFont font(int pixelSize);
// Sets the colour and font of a label.
void styleLabel(QLabel* label, const QColor& colour, int pixelSize);

// The length rule and the outline of a to-do text field.
void applyInputRules(QLineEdit* field);

// The due label's colour: faded for a completed task, red when overdue, else the text colour.
QColor dueLabelColour(const TaskEntity& task);

// An edit row of the rows' height: a to-do field and, at its end, the date control (the pointing
// hand over it), both watched by the filter.
struct DueEditRow {
    QWidget* row;
    QLineEdit* field;
    QLabel* chip;
};
DueEditRow dueEditRow(QWidget* parent, QObject* filter);

// The date control at an edit field's end: the calendar icon without a date, else the chip of
// the date's text on the selected background.
void showDueChip(QLabel* chip, const QDateTime& due);

// The package icon of the name, such as "ic_inbox.svg".
QString iconPath(const QString& name);
// A label showing that icon square at the size.
QLabel* iconLabel(const QString& name, int size, QWidget* parent = nullptr);

}  // namespace iw::calendar::look
