#pragma once
// The date and time of a file or an entry as the lists show it.

#include <QDateTime>
#include <QString>

namespace iw {

// "yyyy年M月d日 HH:mm" for a Japanese or Chinese interface, else "MMMM d, yyyy HH:mm" in English.
QString formatToYMDHms(const QDateTime& time);

}  // namespace iw
