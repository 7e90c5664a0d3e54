#pragma once
// The page of a route name that matches no entry: "page not found" and "404". It registers its
// empty controller UnknownLogic, which goes with the route.

#include "lib_base/dependency_registry.h"
#include "lib_base/routing/route_entry.h"
#include "ui/widgets/message_page.h"

namespace iw::shell {

class UnknownLogic final : public Lifecycle {};

class UnknownPage final : public MessagePage {
    Q_OBJECT
public:
    explicit UnknownPage(QWidget* parent = nullptr);
};

// The entry "/unknown" that shows UnknownPage.
routing::RouteEntry unknownRoute();

}  // namespace iw::shell
