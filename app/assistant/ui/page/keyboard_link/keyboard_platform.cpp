/*
 * Provides the Linux forms of the keyboard page's system services and keeps them in one set that
 * is built on first use. Lock keys come from the X server or from counted key presses, the locale
 * from Qt, and the network kind from QNetworkInformation, reduced to a few strings. The page's
 * controller passes key events in, reads the lock state back, and listens for network changes.
 */
#include "assistant/ui/page/keyboard_link/keyboard_platform.h"

#include "keyboard_system/lock_state.h"
#include "lib_base/alog.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLocale>
#include <QNetworkInformation>

namespace iw::assistant::keyboard_link {
namespace {

class SystemLocks final : public KeyLockState {
public:
    SystemLocks() {
        // Key events of another platform (offscreen) say nothing of an X server's locks.
        if (QGuiApplication::platformName() == QLatin1String("xcb")) reader_ = std::make_unique<keyboard_system::LockStateReader>();
    }
    // Asks the server anew at each event, and its answer replaces whatever was counted. If it
    // gives none, counting goes on from the last known state. Only a first press flips a lock:
    // holding Caps Lock gives a press, repeats and a release, yet turns it from off to on just
    // once.
    void observe(const QKeyEvent& event) override {
        if (const std::optional<keyboard_system::LockState> real = reader_ ? reader_->read() : std::nullopt) {
            locks_ = *real;
            return;
        }
        if (event.type() != QEvent::KeyPress || event.isAutoRepeat()) return;
        if (event.key() == Qt::Key_CapsLock) locks_.capsLock = !locks_.capsLock;
        if (event.key() == Qt::Key_NumLock) locks_.numLock = !locks_.numLock;
    }
    bool isCapsLockActive() const override { return locks_.capsLock; }
    bool isNumLockActive() const override { return locks_.numLock; }

private:
    std::unique_ptr<keyboard_system::LockStateReader> reader_;
    keyboard_system::LockState locks_;
};

class SystemLocale final : public UserLocale {
public:
    // The "Unknown" fallback does not begin with "en", so KeyboardStateLogic::start() treats it
    // like a non-English locale and asks for the US layout.
    QString getUserDefaultLocaleName() const override {
        const QString name = QLocale::system().bcp47Name();
        if (name.isEmpty()) return QStringLiteral("Unknown");
        ALog(QStringLiteral(" getUserDefaultLocaleName() localeName: ") + name, ALogMode::error);
        return name;
    }
};

class LoggedLayoutSwitch final : public KeyboardLayoutSwitch {
public:
    void switchUSKeyboard() override { ALog(QStringLiteral(" switchUSKeyboard()"), ALogMode::warning); }
};

class NetworkInformationSource final : public ConnectivitySource {
public:
    // If no backend loads, information_ stays null, current() keeps its fixed answer and changed
    // is not emitted. The instance belongs to Qt, so it is held as a plain pointer and not deleted
    // here.
    NetworkInformationSource() {
        if (!QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability)) return;
        information_ = QNetworkInformation::instance();
        connect(information_, &QNetworkInformation::reachabilityChanged, this, [this] { emit changed(current()); });
    }
    QString current() const override {
        if (!information_) return QStringLiteral("ethernet");
        // Reachability is looked at before the medium, and only a definite disconnect gives
        // "none", the value the controller takes as a lost link. An unknown or merely local
        // reachability still counts as connected.
        if (information_->reachability() == QNetworkInformation::Reachability::Disconnected) return QStringLiteral("none");
        switch (information_->transportMedium()) {
        case QNetworkInformation::TransportMedium::WiFi: return QStringLiteral("wifi");
        case QNetworkInformation::TransportMedium::Cellular: return QStringLiteral("mobile");
        case QNetworkInformation::TransportMedium::Bluetooth: return QStringLiteral("bluetooth");
        // Also covers a medium the backend cannot name.
        default: return QStringLiteral("ethernet");
        }
    }

private:
    QNetworkInformation* information_ = nullptr;
};

}  // namespace

// Returns the one set by reference, so a caller can replace its members. Connectivity is made
// apart from the others, on a call that finds it empty.
KeyboardPlatform& keyboardPlatform() {
    static KeyboardPlatform platform{std::make_shared<SystemLocks>(), std::make_shared<SystemLocale>(),
                                     std::make_shared<LoggedLayoutSwitch>(), nullptr};
    if (!platform.connectivity) platform.connectivity = std::make_shared<NetworkInformationSource>();
    return platform;
}

}  // namespace iw::assistant::keyboard_link
