#include "lib_base/interface_locale.h"

#include <QMutex>
#include <QMutexLocker>

#include <optional>

namespace iw {
namespace {

QMutex localeMutex;
std::optional<QLocale> chosenLocale;

}  // namespace

QLocale interfaceLocale() {
    QMutexLocker lock(&localeMutex);
    return chosenLocale.value_or(QLocale::system());
}

void setInterfaceLocale(const QLocale& locale) {
    QMutexLocker lock(&localeMutex);
    chosenLocale = locale;
}

}  // namespace iw
