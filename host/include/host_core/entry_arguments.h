#pragma once
// The program's arguments as the application module gets them, and the text a second start
// hands to the first.

#include <QStringList>

namespace iw::host {

// The arguments after the program name, each as UTF-8; one that is not valid UTF-8 becomes an
// empty text in its place, so positions never shift.
QStringList entryArguments(int argc, char** argv);

// The arguments each in double quotes, joined by one blank, as a file association passes
// them; an argument holding a double quote is left out (logged).
QString handOverText(const QStringList& arguments);

}  // namespace iw::host
