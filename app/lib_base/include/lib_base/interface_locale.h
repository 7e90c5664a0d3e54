#pragma once
// The locale of the user interface, one value for the whole process. It is the system locale
// until the shell sets the locale it chose at start-up or the user picks another language.

#include <QLocale>

namespace iw {

QLocale interfaceLocale();
void setInterfaceLocale(const QLocale& locale);

}  // namespace iw
