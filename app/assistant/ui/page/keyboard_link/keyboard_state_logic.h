#pragma once
// The keyboard page's controller: runs the link client, tells the tablet whether sharing is
// active (its keyboard shown, the link alive, this window focused), turns key events into key
// messages and shares the clipboard both ways. UI thread.

#include "assistant/ui/page/keyboard_link/keyboard_client.h"
#include "lib_base/dependency_registry.h"

#include <QObject>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class QKeyEvent;

namespace iw::assistant::keyboard_link {

class KeyboardLinkLogic;

class KeyboardStateLogic : public QObject, public Lifecycle {
    Q_OBJECT
public:
    KeyboardStateLogic();
    ~KeyboardStateLogic() override;

    void onReady() override;
    void onClose() override;

    LinkState& state() { return state_; }
    KeyboardClient& client() { return client_; }
    bool windowFocused() const { return windowFocused_; }
    bool sharingActive() const { return sharingActive_; }
    // The back action's dialog holds sharing off while it is open; on release sharing follows
    // the three inputs again.
    void holdSharingOff(bool held);

    void setWindowFocused(bool focused);
    // The window's events.
    void onWindowFocus();
    void onWindowRestore();
    void onWindowMaximize();
    void onWindowBlur();
    void onWindowMinimize();
    // Sends the key's message; true when the page reports it handled (while sharing is active).
    bool handleKey(const QKeyEvent& event);

    QCoro::Task<> start();
    QCoro::Task<> _sendClipboardContent(QString text);
    void _sendViaUdp(const QString& text);
    QCoro::Task<> pollClipboard();
    QCoro::Task<> onConnectivity(QString kind);

signals:
    void sharingActiveChanged(bool on);

private:
    void _stateChanged();
    // Logs the handler's name and sets the window's focus.
    void onWindowEvent(const char* handler, bool focused);
    void setSharingActive(bool on);
    void recompute();
    QString targetIp() const;

    LinkState state_;
    KeyboardClient client_;
    std::shared_ptr<KeyboardLinkLogic> linkLogic_;
    bool windowFocused_ = true;
    bool sharingActive_ = false;
    bool sharingHeldOff_ = false;
    QString lastConnectivityResult_;
    std::unique_ptr<Timer> poll_;
    bool closed_ = false;
};

// Registers the controller lazily for the route.
void keyboardStateBinding();

}  // namespace iw::assistant::keyboard_link
