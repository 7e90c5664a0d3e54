#pragma once
// The tablet link's entries of the assistant's route table: "/transfer", "/keyboardLink",
// "/keyboardState" (with their bindings) and "/inputIp". UI thread.

#include "lib_base/routing/route_entry.h"

#include <optional>

namespace iw::assistant {

// The entry of that name, or none for a route that is not the tablet link's.
std::optional<routing::RouteEntry> tabletLinkRoute(const QString& name);

}  // namespace iw::assistant
