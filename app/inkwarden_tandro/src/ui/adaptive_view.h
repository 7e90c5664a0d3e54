#pragma once
// The adaptive view ("/adaptiveView"): a page of the whole route table, named by the route's
// argument, in a phone-sized panel centred in the window (SimpleAdaptivePage with the surface
// colour), inside the nested navigator. A target not in the table shows "Route not found: "
// and the target; a later unknown name inside the panel shows "404 " and the name.

#include "lib_base/routing/route_entry.h"

#include <QWidget>

namespace iw::shell {

class Navigator;

class AdaptiveView final : public QWidget {
    Q_OBJECT
public:
    explicit AdaptiveView(const routing::RouteSettings& settings, QWidget* parent = nullptr);
    Navigator* navigator() const { return navigator_; }

private:
    Navigator* navigator_;
};

}  // namespace iw::shell
