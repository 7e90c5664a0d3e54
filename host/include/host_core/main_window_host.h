#pragma once
// The host's part of the main window:
// - it starts at the stored placement (or the default one);
// - its placement is saved on every move and resize of the normal window and on close;
// - a close request from the window system hides it (the process and its state live on); a
//   close from code goes on to the application's close handling, which quits;
// - a handed-over command-line text is logged ("hand-over received: <text>") and goes to the
//   application as "receiveFilePath" on "com.inkwarden/window" (which takes one call at a time,
//   in arrival order), then the window is shown, raised and activated, hidden or not. A
//   text that comes before the window waits for it; its sender gets the answer once the text
//   was dispatched.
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

class MainWindowHost final : public QObject {
public:
    explicit MainWindowHost(std::shared_ptr<const MonitorProvider> monitors);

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
    QPointer<QWidget> window_;
    std::vector<Pending> pending_;
    std::vector<QCoro::Task<>> sends_;
};

// What saving needs of a Qt window: its frame's normal rectangle.
WindowSnapshot snapshotOf(const QWidget* window);

}  // namespace iw::host
