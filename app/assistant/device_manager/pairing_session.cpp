/*
 * Runs one pairing: a request carrying a random token goes to the tablet while a dialog shows the
 * code. The request and the dialog run side by side and can each end the other: an answer with a
 * code closes the dialog, and closing the dialog cancels the request. Both coroutines can outlive
 * the session, so they hold a guarded pointer and test it after waiting, before they touch a
 * member.
 */
#include "assistant/device_manager/pairing_session.h"

#include "assistant/model/net/transfer_provider.h"
#include "http_client/http_error.h"
#include "lib_base/alog.h"
#include "lib_base/guarded_context.h"
#include "lib_base/translation.h"
#include "lib_base/ui/dialog_presenter.h"
#include "lib_base/ui/message_dialog.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace iw::assistant {

namespace tp = transfer_provider;

PairingSession::PairingSession(QString displayName, PairingTexts texts, Outcome outcome, QObject* parent)
    : QObject(parent), displayName_(std::move(displayName)), texts_(std::move(texts)), outcome_(std::move(outcome)) {}

// Does nothing before the first pairing or when already cancelled, so the button and the end of
// pairDevice() may both call it.
void PairingSession::cancel() {
    if (current_ && !current_->isCancelled()) current_->cancel();
}

QCoro::Task<> PairingSession::request(DeviceEntity device, int code) {
    QPointer<PairingSession> self(this);
    const QString token = tp::generateRandomToken();
    // A copy of its own, so a later pairing that replaces current_ does not change which token
    // this request obeys.
    const http::CancelToken cancelToken = *current_;
    try {
        // The address is dereferenced unchecked; pairDevice() has made sure that it is set.
        const http::HttpResponse answer = co_await tp::pair(*device.address, displayName_, code, token, cancelToken, false);
        if (!self) co_return;
        const std::optional<QString> replyCode = tp::pairReplyCode(http::dataText(answer.data));
        if (!replyCode) {
            ALog(QStringLiteral("pair error: no code in the answer ") + http::dataText(answer.data), ALogMode::error);
            // The dialog stays open in this case, and the user closes it.
            co_return;
        }
        ALog(QStringLiteral("pair code ") + *replyCode);
        if (dialog_) ui::closeDialog(dialog_, true);
        if (*replyCode == QLatin1String("200")) {
            // The device gets the token only now, the same one that was sent, so a refused device
            // never carries it.
            device.token = token;
            if (outcome_.accepted) co_await outcome_.accepted(device);
        } else if (outcome_.refused) {
            outcome_.refused();
        }
    } catch (const http::HttpError& error) {
        // Cancelling is the normal end when the user closes the dialog, so it is not logged as an
        // error.
        if (error.kind() != http::HttpErrorKind::cancel) ALog(QStringLiteral("pair error ") + QString::fromUtf8(error.what()), ALogMode::error);
    } catch (...) {
        ALog(QStringLiteral("pair error ") + errorText(std::current_exception()), ALogMode::error);
    }
}

QCoro::Task<> PairingSession::unpair(DeviceEntity device, int code) {
    // The tablet's answer to the status-2 request is only logged: it never pairs.
    try {
        // Without a cancel token, so the cancel() that follows in pairDevice() does not stop this
        // request.
        const http::HttpResponse answer =
            co_await tp::pair(*device.address, displayName_, code, tp::generateRandomToken(), std::nullopt, true);
        ALog(QStringLiteral("unpair answer ") + http::dataText(answer.data));
    } catch (...) {
        ALog(QStringLiteral("unpair error ") + errorText(std::current_exception()));
    }
}

QCoro::Task<> PairingSession::pairDevice(DeviceEntity device, QWidget* parent) {
    if (!device.deviceName || !device.address) co_return;
    QPointer<PairingSession> self(this);
    code_ = tp::makePairCode();
    // A cancelled token stays cancelled, so each pairing needs a new one. It must be set before
    // request() starts, which dereferences current_.
    current_ = http::CancelToken();
    // Detached, because the dialog has to be on screen while the answer is pending.
    startDetached(request(device, code_));

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    auto* hint = new QLabel(iw::tr(texts_.codeKey));
    hint->setWordWrap(true);
    column->addWidget(hint);
    auto* code = new QLabel(QString::number(code_));
    code->setObjectName(QStringLiteral("pairCode"));
    QFont large = code->font();
    large.setPixelSize(32);
    large.setBold(true);
    code->setFont(large);
    column->addWidget(code);
    // One button: cancel, which closes the dialog and abandons the pending request.
    auto* cancelButton = new QPushButton(iw::tr(QStringLiteral("assistant_buttons_cancel")));
    cancelButton->setObjectName(QStringLiteral("pairCancel"));
    auto* dialog = new ui::MessageDialog(iw::trArgs(texts_.titleKey, {*device.deviceName}), content, cancelButton, nullptr);
    // The dialog may outlive the session, so it is closed first and the session is used only if it
    // still exists.
    connect(cancelButton, &QPushButton::clicked, dialog, [this, self, dialog] {
        ui::closeDialog(dialog, false);
        if (self) cancel();
    });
    dialog_ = dialog;
    co_await ui::showDialog(parent, dialog, ui::Dismissible::Yes);
    if (!self) co_return;
    startDetached(unpair(device, code_));
    // Covers a dialog dismissed without the button, where nothing else would end the pending
    // request.
    cancel();
}

}  // namespace iw::assistant
