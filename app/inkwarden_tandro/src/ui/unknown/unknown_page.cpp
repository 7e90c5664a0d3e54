/*
 * Builds the fallback page on MessagePage; the route entry makes a new page without a parent on
 * each call, so its receiver must own it.
 */
#include "ui/unknown/unknown_page.h"

namespace iw::shell {

UnknownPage::UnknownPage(QWidget* parent) : MessagePage(QStringLiteral("page not found"), QStringLiteral("404"), parent) {
    DependencyRegistry::instance().put(std::make_shared<UnknownLogic>());
}

routing::RouteEntry unknownRoute() {
    return routing::RouteEntry{.name = QStringLiteral("/unknown"),
                               .page = [](const routing::RouteSettings&) -> QWidget* { return new UnknownPage(); }};
}

}  // namespace iw::shell
