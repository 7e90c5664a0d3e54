/*
 * Hosts a nested navigator inside a SimpleAdaptivePage and resolves its routes from the
 * application's route table. The constructor reads the target from the route's arguments, gives
 * the navigator a generator that remembers it, and pushes "/" once the layout stands. The
 * generator swaps that "/" for the target; other names are looked up as they are.
 */
#include "ui/adaptive_view.h"

#include "assistant/ui/simple_adaptive_page.h"
#include "lib_base/alog.h"
#include "navigation/navigator.h"
#include "navigation/navigator_ids.h"
#include "routes/application_route_config.h"
#include "ui/widgets/message_page.h"

#include <QVBoxLayout>

namespace iw::shell {
namespace {

using routing::RouteEntry;
using routing::RouteSettings;

RouteEntry messageEntry(const QString& name, std::optional<QString> title, const QString& message) {
    return RouteEntry{.name = name, .page = [title, message](const RouteSettings&) -> QWidget* {
                          return new MessagePage(title, message);
                      }};
}

// With the target "/splash", the name "/" yields the splash entry, while a later "/settings" is
// looked up under its own name and the target plays no part.
RouteEntry generateInPanel(const RouteSettings& settings, const QString& target) {
    ALog(QStringLiteral("ApplicationRoute adaptiveView onGenerateRoute settings.name=") + settings.name +
             QStringLiteral(" routeName=") + target,
         ALogMode::debug);
    const routing::RouteTable& pages = ApplicationRouteConfig::getPages();
    if (settings.name != QStringLiteral("/")) {
        const RouteEntry* entry = routing::findRoute(pages, settings.name);
        return entry ? *entry : messageEntry(settings.name, QString(), QStringLiteral("404 ") + settings.name);
    }
    const RouteEntry* entry = routing::findRoute(pages, target);
    if (!entry) {
        ALog(QStringLiteral("ApplicationRoute adaptiveView route not found for routeName=") + target, ALogMode::error);
        return messageEntry(settings.name, std::nullopt, QStringLiteral("Route not found: ") + target);
    }
    ALog(QStringLiteral("ApplicationRoute adaptiveView matched ") + entry->name, ALogMode::debug);
    // The panel's first route is the target, with the target's own parameters.
    RouteEntry first = *entry;
    // The navigator asks for "/", so the page would see that name and none of the target's query
    // parameters. The wrapper parses the target again and passes the caller's arguments on.
    first.page = [page = entry->page, target](const RouteSettings& rootSettings) {
        return page(routing::parseRoute(target, rootSettings.arguments));
    };
    return first;
}

}  // namespace

AdaptiveView::AdaptiveView(const RouteSettings& settings, QWidget* parent) : QWidget(parent) {
    const QString target = settings.arguments.toString();
    ALog(QStringLiteral("ApplicationRoute adaptiveView build args=") + target, ALogMode::debug);
    // The target is captured by value because the generator is called long after this
    // constructor's local is gone.
    navigator_ = new Navigator([target](const RouteSettings& inner) { return generateInPanel(inner, target); },
                               kNestedNavigatorId);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new assistant::SimpleAdaptivePage(navigator_, assistant::SimpleAdaptivePage::Surface::surface, this));
    // It must be "/": a missing target pushed by its own name would end in the "404 " page instead
    // of "Route not found: ".
    navigator_->push(QStringLiteral("/"));
}

}  // namespace iw::shell
