#pragma once
// The pairing sequence both device pages run: a pair code shown in a dialog while the status-1
// request waits for the tablet's answer; whenever the dialog closes, a status-2 request (only
// logged) and the page's cancel token cancelled. UI thread.

#include "assistant/model/bean/device_entity.h"
#include "http_client/cancel_token.h"

#include <QDialog>
#include <QObject>
#include <QPointer>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>


class QWidget;

namespace iw::assistant {

struct PairingTexts {
    QString titleKey;  // with the device name as its argument
    QString codeKey;
};

class PairingSession : public QObject {
    Q_OBJECT
public:
    // accepted gets the device with the token the tablet accepted; refused runs for another code.
    struct Outcome {
        std::function<QCoro::Task<>(DeviceEntity paired)> accepted;
        std::function<void()> refused;
    };
    PairingSession(QString displayName, PairingTexts texts, Outcome outcome, QObject* parent = nullptr);

    // Pairs with device over a dialog shown on parent; a device without a name or an address is
    // ignored. Completes when the dialog has closed.
    QCoro::Task<> pairDevice(DeviceEntity device, QWidget* parent);
    // Cancels the current token unless it is cancelled already.
    void cancel();
    // The open pairing dialog, for tests; null when none is open.
    QDialog* dialog() const { return dialog_; }
    int lastPairCode() const { return code_; }

private:
    QCoro::Task<> request(DeviceEntity device, int code);
    QCoro::Task<> unpair(DeviceEntity device, int code);

    QString displayName_;
    PairingTexts texts_;
    Outcome outcome_;
    std::optional<http::CancelToken> current_;
    QPointer<QDialog> dialog_;
    int code_ = 0;
};

}  // namespace iw::assistant
