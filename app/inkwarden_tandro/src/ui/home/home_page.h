#pragma once
// The home route's page: the tab rail with the three tabs (files, to-do, digest). Building it
// registers the home controller (which then continues the start-up; the registry keeps one that
// is registered already). Signed in, the file tab holds the 210 px root-folder list beside the
// file browser; signed out, a "Please Login" button. Whether a user is signed in is read when
// the page is built; "backToHome" rebuilds it after a change. The shown tab follows the
// controller's tab index (the to-do tab for the file tab while signed out).
//
// Back guard: a pop request within 2000 ms (inclusive) of the last refused one leaves;
// otherwise it is refused with the toast "Press again to exit". The first is always refused.

#include "navigation/navigator.h"

#include "core/clock.h"

#include <QPointer>
#include <QWidget>

#include <functional>

namespace iw::shell {

class VerticalTabbedPage;

class HomePage final : public QWidget, public PopGuard {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kBackGuard{2000};
    static constexpr int kRootListWidth = 210;

    // Registers the home controller in the dependency registry; start-up sets it.
    using ControllerRegistration = std::function<void()>;
    static void setControllerRegistration(ControllerRegistration registration);

    explicit HomePage(QWidget* parent = nullptr);

    // Builds the page's content again, as for a new sign-in state.
    void rebuild();
    bool allowPop() override;

    VerticalTabbedPage* tabs() const { return tabs_; }
    QWidget* rootPathList() const { return rootPathList_; }

private:
    void build();
    QWidget* _buildDesktop();
    QWidget* _buildUnLogin();
    QWidget* _buildRootPathList();

    QPointer<QWidget> content_;
    VerticalTabbedPage* tabs_ = nullptr;
    QWidget* rootPathList_ = nullptr;
    TimePoint lastBackRequest_{};
};

}  // namespace iw::shell
