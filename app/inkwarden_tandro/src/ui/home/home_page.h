#pragma once
// The home route's page. Until the home window is built it only registers the home
// controller, which then continues the start-up; the controller goes with the route.

#include <QWidget>

#include <functional>

namespace iw::shell {

class HomePage final : public QWidget {
    Q_OBJECT
public:
    // Registers the home controller in the dependency registry; start-up sets it.
    using ControllerRegistration = std::function<void()>;
    static void setControllerRegistration(ControllerRegistration registration);

    explicit HomePage(QWidget* parent = nullptr);
};

}  // namespace iw::shell
