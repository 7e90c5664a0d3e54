#include "lib_base/interface_locale.h"

#include <mutex>
#include <optional>

namespace iw {
namespace {

std::mutex mutex;
std::optional<QLocale> chosen;

}  // namespace

QLocale interfaceLocale() {
    std::lock_guard lock(mutex);
    return chosen.value_or(QLocale::system());
}

void setInterfaceLocale(const QLocale& locale) {
    std::lock_guard lock(mutex);
    chosen = locale;
}

}  // namespace iw
