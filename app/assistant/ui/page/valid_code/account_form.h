#pragma once
// The frame of the account-change pages: the page frame with its title over a scrolling
// column, an outlined button, and a field that drops every blank as typed or pasted.
// UI thread only.

#include <QString>

class QLineEdit;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace iw::assistant {

// The page's layout holds the frame; returns the column of the body.
QVBoxLayout* titledColumn(QWidget* page, const QString& title);
QPushButton* outlinedButton(const QString& text);
void dropBlanks(QLineEdit* field);

}  // namespace iw::assistant
