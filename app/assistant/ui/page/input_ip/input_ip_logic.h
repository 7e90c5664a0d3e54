#pragma once
// The manual-address page's controller: asks one typed address for a tablet. UI thread.

#include "assistant/model/bean/device_entity.h"
#include "core/iw_error.h"
#include "lib_base/dependency_registry.h"

#include <QObject>
#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>

namespace iw::assistant {

// No tablet answered the probe, or its first datagram was no valid reply.
class NoDeviceError : public IwError {
public:
    NoDeviceError() : IwError(QStringLiteral("Bad state: No element")) {}
};

// Whether text is four decimal numbers of 0 to 255 separated by dots.
bool isDottedIpv4(const QString& text);

class InputIpLogic : public QObject, public Lifecycle {
    Q_OBJECT
public:
    // How the page leaves: back through the assistant's nested navigator with the device or the
    // error text, or back on the main navigator after a bad address.
    struct Exits {
        std::function<void(const DeviceEntity&)> found;
        std::function<void(const QString& error)> failed;
        std::function<void()> rejected;
    };
    explicit InputIpLogic(Exits exits) : exits_(std::move(exits)) {}

    bool busy() const { return busy_; }
    // The pair button: a private dotted address is probed; anything else goes back with the
    // toast "@ph please input a ip address".
    QCoro::Task<> confirmIp(QString text);

    // Sends the discovery request to address and takes the first datagram from it within 5 s.
    // Throws NoDeviceError (time-out or an invalid first reply).
    static QCoro::Task<DeviceEntity> singleSend(QString address);

signals:
    void busyChanged(bool busy);

private:
    Exits exits_;
    bool busy_ = false;
};

}  // namespace iw::assistant
