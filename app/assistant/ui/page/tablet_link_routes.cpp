/*
 * Answers a route name with the recipe for its page: a factory lambda and, for three of the four
 * routes, the binding that goes with it. Building the entry creates no widget; that happens when
 * the entry's page function is called. Names are compared whole and case-sensitively, so one that
 * still carries its query, such as "/transfer?filePath=a", matches nothing.
 */
#include "assistant/ui/page/tablet_link_routes.h"

#include "assistant/ui/page/direct_transfer/direct_transfer_logic.h"
#include "assistant/ui/page/direct_transfer/direct_transfer_page.h"
#include "assistant/ui/page/input_ip/input_ip_page.h"
#include "assistant/ui/page/keyboard_link/keyboard_link_logic.h"
#include "assistant/ui/page/keyboard_link/keyboard_link_page.h"
#include "assistant/ui/page/keyboard_link/keyboard_state_logic.h"
#include "assistant/ui/page/keyboard_link/keyboard_state_page.h"

namespace iw::assistant {

std::optional<routing::RouteEntry> tabletLinkRoute(const QString& name) {
    using routing::RouteEntry;
    using routing::RouteSettings;
    if (name == QLatin1String("/transfer")) {
        return RouteEntry{.name = name,
                          .page = [](const RouteSettings& settings) -> QWidget* {
                              // The controller takes the files the route was opened with.
                              DependencyRegistry::instance().find<DirectTransferLogic>()->takeRoute(settings);
                              // Built after takeRoute, so the page's constructor already meets a
                              // controller that has been given the route's settings.
                              return new direct_transfer::DirectTransferPage();
                          },
                          .binding = &direct_transfer::directTransferBinding};
    }
    if (name == QLatin1String("/keyboardLink")) {
        return RouteEntry{.name = name,
                          .page = [](const RouteSettings&) -> QWidget* { return new keyboard_link::KeyboardLinkPage(); },
                          .binding = &keyboard_link::keyboardLinkBinding};
    }
    if (name == QLatin1String("/keyboardState")) {
        return RouteEntry{.name = name,
                          .page = [](const RouteSettings&) -> QWidget* { return new keyboard_link::KeyboardStatePage(); },
                          .binding = &keyboard_link::keyboardStateBinding};
    }
    // No binding is set here, so that field of the entry keeps its default.
    if (name == QLatin1String("/inputIp")) {
        return RouteEntry{.name = name, .page = [](const RouteSettings&) -> QWidget* { return new InputIpPage(); }};
    }
    // An unknown name is an ordinary result, not an error.
    return std::nullopt;
}

}  // namespace iw::assistant
