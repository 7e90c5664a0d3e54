#pragma once
// The standard one-line text field: filled with the theme's surface colour, corners rounded by
// 7, a hint, the theme's field border without the focus (so it shows on a surface-coloured
// dialog too) and the primary colour as its border while it has the focus.

class QLineEdit;
class QString;

namespace iw::ui {

inline constexpr int kInputCornerRadius = 7;

void simpleInputDecoration(QLineEdit* field, const QString& hint);

}  // namespace iw::ui
