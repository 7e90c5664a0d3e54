#pragma once
// The pieces both device pages list tablets with: a grey note, a section heading, the row with
// the refresh control (its icon turns while a search runs), a device row (name, smaller lines
// below it, text buttons) and the card that groups rows. UI thread.

#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <utility>
#include <vector>

class QLabel;

namespace iw::assistant::device_parts {

QLabel* note(const QString& text);
QLabel* heading(const QString& text);
// The heading at the left; at the right the refresh text and icon, which start onRefresh.
QWidget* refreshRow(const QString& headingText, bool searching, std::function<void()> onRefresh);

struct RowButton {
    QString text;
    QString objectName;
    std::function<void()> onPress;
};
// A tap on the row (outside its buttons) runs onTap when given.
QWidget* deviceRow(const QString& name, const QStringList& lines, std::vector<RowButton> buttons,
                   std::function<void()> onTap = {}, const QString& objectName = {});
QWidget* card(const std::vector<QWidget*>& rows);

}  // namespace iw::assistant::device_parts
