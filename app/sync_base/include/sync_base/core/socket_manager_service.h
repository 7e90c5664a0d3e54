#pragma once
// SocketManagerService: decides when the push socket runs. It connects when automatic sync is
// on ("isAutoSyncOpen"), a user is signed in and the main window is in the foreground; it closes
// the socket when automatic sync goes off, and 60 s after the window was minimised or hidden.
// While the window stays in the background, file activity in the sync folder opens it again for
// another 60 s. The stop flag (set around the sign-in's merge dialog) keeps window changes and
// file activity from opening or closing it. A registry entry: onInit starts it, onClose ends it.
// UI thread; every delay runs on iw::clock().

#include "sync_base/core/push_socket_client.h"

#include "lib_base/delayed_task_handler.h"
#include "lib_base/dependency_registry.h"

#include <QObject>
#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

namespace iw::wm {
class WindowManager;
}

namespace iw::sync_base {

struct SocketServiceSources {
    std::function<bool()> isAutoSyncOpen;
    // Calls the listener on every change of the setting; the answer ends the listening.
    std::function<std::function<void()>(std::function<void(bool open)>)> listenAutoSync;
    std::function<std::optional<QString>()> token;

    // The settings and sign-in stores of the registry.
    static SocketServiceSources standard();
};

class SocketManagerService : public QObject, public Lifecycle {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds backgroundStopDelay{60000};
    static constexpr std::chrono::milliseconds decisionDelay{1000};

    SocketManagerService(SocketServiceSources sources, PushSocketClient& client = pushSocketClient(),
                         QObject* parent = nullptr);

    void onInit() override;
    void onClose() override;

    // Follows the window's minimise, restore, hide and show.
    void listenTo(wm::WindowManager& windows);

    void start() { stopFlag_ = false; }
    void stop() { stopFlag_ = true; }
    // Decides 1 s later whether the socket runs.
    QCoro::Task<> _switchAutoSync();
    void startSocket();
    void onUserFileActivity();

    void onWindowMinimize();
    void onWindowRestore();
    void onWindowEvent(const QString& eventName);

    bool isBackground() const { return isBackground_; }
    bool stopFlag() const { return stopFlag_; }

private:
    void _enterBackground(const QString& source);
    void _enterForeground(const QString& source);
    void _scheduleBackgroundStop();
    void backgroundStopCheck();
    bool signedIn() const;
    QString connectedText() const;
    QString stateLine(const QString& head, const QString& source) const;

    SocketServiceSources sources_;
    PushSocketClient& client_;
    std::function<void()> autoSyncKeyListener_;
    Handler handler_{backgroundStopDelay};
    bool isBackground_ = false;
    bool stopFlag_ = false;
    QList<QMetaObject::Connection> windowConnections_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace iw::sync_base
