#pragma once
// The builders of the account pages (password reset, binding, deletion, profile, avatar crop,
// the "device not bound" page), set on their entries of the assistant's route table.
// UI thread only.

#include "lib_base/routing/route_entry.h"

namespace iw::assistant {

void installAccountPages(routing::RouteTable& table);

}  // namespace iw::assistant
