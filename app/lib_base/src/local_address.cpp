#include "lib_base/local_address.h"

#include <QStringList>

namespace iw {

bool isLocalAddress(const QString& address) {
    const QStringList parts = address.split(QLatin1Char('.'));
    if (parts.size() < 2) return false;
    const int first = parts[0].toInt();
    const int second = parts[1].toInt();
    return first == 10 || (first == 192 && second == 168) || (first == 172 && (second & 240) == 16);
}

}  // namespace iw
