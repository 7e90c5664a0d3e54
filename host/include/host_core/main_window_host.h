#pragma once
// The host's part of the main window:
// - it starts at the stored placement (or the default one);
// - its placement is saved on every move and resize of the normal window and on close;
// - a close request from the window system hides it while the tray shows the program's icon
//   (the process and its state live on, the tray's menu brings it back or ends it); where no
//   tray shows the icon, nothing on the screen could end a hidden program, so that close goes on
//   to the application's close handling, which quits as the tray's Exit does; a close from code
//   always goes on to it;
// - a handed-over command-line text is logged ("hand-over received: <text>") and goes to the
//   application as "receiveFilePath" on "com.inkwarden/window", then the window is shown,
//   raised and activated, hidden or not. A text that comes before the window waits for it; its
//   sender gets the answer once the text was dispatched.
// UI thread only.

#include "host_core/window_placement.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <vector>

namespace iw::host {

inline constexpr const char* kWindowChannel = "com.inkwarden/window";

// Whether the system tray shows the program's icon now.
using TrayIconShown = std::function<bool()>;

class MainWindowHost final : public QObject {
public:
    MainWindowHost(std::shared_ptr<const MonitorProvider> monitors, TrayIconShown trayIconShown);

    // Places the window and follows it from now on.
    void install(QWidget* window);
    // A handed-over text and the answer to its sender.
    void receive(const QString& text, std::function<void()> answer);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Pending {
        QString text;
        std::function<void()> answer;
    };

    void save() const;
    void dispatch(const Pending& handOver);

    std::shared_ptr<const MonitorProvider> monitors_;
    TrayIconShown trayIconShown_;
    QPointer<QWidget> window_;
    std::vector<Pending> pending_;
    std::vector<QCoro::Task<>> sends_;
};

// What saving needs of a Qt window: its frame's normal rectangle.
WindowSnapshot snapshotOf(const QWidget* window);

}  // namespace iw::host
