#pragma once
// The build flavour: one process-wide value, set once at the very start of the program.
// Safe to read from any thread.

#include <QString>

#include <optional>

namespace iw {

enum class Flavor { cn, com, dev };

void setFlavor(std::optional<Flavor> flavor);  // none only for tests
std::optional<Flavor> flavor();
// "cn", "com", "dev", or "" when none is set.
QString flavorName();

}  // namespace iw
