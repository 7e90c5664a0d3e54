#include "assistant/ui/page/keyboard_link/keyboard_platform.h"

#include "lib_base/alog.h"

#include <QKeyEvent>
#include <QLocale>
#include <QNetworkInformation>

namespace iw::assistant::keyboard_link {
namespace {

class CountedLocks final : public KeyLockState {
public:
    void observe(const QKeyEvent& event) override {
        if (event.type() != QEvent::KeyPress || event.isAutoRepeat()) return;
        if (event.key() == Qt::Key_CapsLock) caps_ = !caps_;
        if (event.key() == Qt::Key_NumLock) num_ = !num_;
    }
    bool isCapsLockActive() const override { return caps_; }
    bool isNumLockActive() const override { return num_; }

private:
    bool caps_ = false;
    bool num_ = false;
};

class SystemLocale final : public UserLocale {
public:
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
    NetworkInformationSource() {
        if (!QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability)) return;
        information_ = QNetworkInformation::instance();
        connect(information_, &QNetworkInformation::reachabilityChanged, this, [this] { emit changed(current()); });
    }
    QString current() const override {
        if (!information_) return QStringLiteral("ethernet");
        if (information_->reachability() == QNetworkInformation::Reachability::Disconnected) return QStringLiteral("none");
        switch (information_->transportMedium()) {
        case QNetworkInformation::TransportMedium::WiFi: return QStringLiteral("wifi");
        case QNetworkInformation::TransportMedium::Cellular: return QStringLiteral("mobile");
        case QNetworkInformation::TransportMedium::Bluetooth: return QStringLiteral("bluetooth");
        default: return QStringLiteral("ethernet");
        }
    }

private:
    QNetworkInformation* information_ = nullptr;
};

}  // namespace

KeyboardPlatform& keyboardPlatform() {
    static KeyboardPlatform platform{std::make_shared<CountedLocks>(), std::make_shared<SystemLocale>(),
                                     std::make_shared<LoggedLayoutSwitch>(), nullptr};
    if (!platform.connectivity) platform.connectivity = std::make_shared<NetworkInformationSource>();
    return platform;
}

}  // namespace iw::assistant::keyboard_link
