#pragma once
// The knowledge base's route table, in its order.

#include "lib_base/routing/route_entry.h"

namespace iw::knowledge_base {

routing::RouteTable knowledgePages();

}  // namespace iw::knowledge_base
