#pragma once
// The note viewer's route table, in its order. Its "/" is never found in the application's
// table, where the shell's home comes first.

#include "lib_base/routing/route_entry.h"

namespace iw::plugin_note {

routing::RouteTable notePages();

// The note main page under the given name (the document table's "/noteMainView").
routing::RouteEntry noteMainRoute(const QString& name);

}  // namespace iw::plugin_note
