#pragma once
// The interface locale of the process: the system locale until the shell sets the one the
// user chose. Texts and the update feed address follow it. Safe to use from any thread.

#include <QLocale>

namespace iw {

QLocale interfaceLocale();
void setInterfaceLocale(const QLocale& locale);

}  // namespace iw
