#pragma once
// The assistant's route table: its pages in their order, built at the first use. Start-up
// appends the file browser's "/feedback" to it; the adapter dialog searches this table.
// UI thread only.

#include "lib_base/routing/route_entry.h"

namespace iw::assistant {

class RouteConfig {
public:
    static const routing::RouteTable& getPages();
    // Appends the entry unless one of that name is in the table already.
    static void appendRoute(routing::RouteEntry entry);
};

}  // namespace iw::assistant
