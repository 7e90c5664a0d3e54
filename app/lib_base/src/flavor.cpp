#include "lib_base/flavor.h"

#include <atomic>

namespace iw {
namespace {

constexpr int noFlavor = -1;
std::atomic<int> current{noFlavor};

}  // namespace

void setFlavor(std::optional<Flavor> value) { current.store(value ? static_cast<int>(*value) : noFlavor); }

std::optional<Flavor> flavor() {
    const int stored = current.load();
    if (stored == noFlavor) return std::nullopt;
    return static_cast<Flavor>(stored);
}

QString flavorName() {
    switch (current.load()) {
    case static_cast<int>(Flavor::cn): return QStringLiteral("cn");
    case static_cast<int>(Flavor::com): return QStringLiteral("com");
    case static_cast<int>(Flavor::dev): return QStringLiteral("dev");
    default: return {};
    }
}

}  // namespace iw
