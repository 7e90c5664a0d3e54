/*
 * Start-up step that must run before ApplicationRouteConfig::getPages first copies the assistant's
 * table.
 */
#include "routes/route_tables.h"

#include "assistant/routes/route_config.h"
#include "file_explorer/file_routes.h"

namespace iw::shell {

void RouteTables::appendFeedbackRoute() { assistant::RouteConfig::appendRoute(file_explorer::feedbackRoute()); }

}  // namespace iw::shell
