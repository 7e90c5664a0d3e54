#pragma once
// The parts of the two sign-in pages' form that look and behave alike: the scrolling column,
// labels, the account row with its calling-code picker (shown while the account looks like a
// phone number on a public server), the primary button and the text buttons below it.
// UI thread only.

#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace iw::assistant {

class MyCountryCodePicker;
class SignInLogic;

QLabel* formTitle(const QString& text);
QLabel* fieldLabel(const QString& text);
QPushButton* primaryButton(const QString& text);
QPushButton* textButton(const QString& text);
// The "Or" divider line.
QWidget* orDivider(const QString& text);
// A scroll area with a visible bar around the column; returns the column's layout, the area
// fills the page.
QVBoxLayout* scrollingColumn(QWidget* page);

// The account row: picker and field, bound to the logic both ways; the picker shows while the
// account is digits once the blanks are gone and the page is public.
struct AccountRow {
    QWidget* row;
    MyCountryCodePicker* picker;
    QLineEdit* field;
};
AccountRow accountRow(SignInLogic& logic, const QString& hint);

}  // namespace iw::assistant
