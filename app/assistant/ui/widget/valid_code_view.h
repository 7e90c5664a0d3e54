#pragma once
// The verification-code field of the account pages: a line of at most six letters and digits
// (anything else is dropped as typed or pasted) with its send button at the end. The button
// requests a code for the e-mail address when one is given, else for the phone number
// (requestValidCode, under simpleHttp); after a successful request it is disabled for 120 s
// on iw::clock(), reading " 120s" down to " 1s", and the answer's key goes to codeKeyChanged
// ("" as each request starts). The page sets the target before each press. UI thread only.

#include "assistant/ui/widget/valid_code_request.h"
#include "core/clock.h"

#include <QWidget>
#include <qcoro/qcorotask.h>

#include <memory>

class QLineEdit;
class QPushButton;

namespace iw::assistant {

class ValidCodeView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kCountdownSeconds = 120;

    explicit ValidCodeView(QWidget* parent = nullptr);
    ~ValidCodeView() override;

    void setTarget(ValidCodeTarget target) { target_ = std::move(target); }
    const ValidCodeTarget& target() const { return target_; }

    QLineEdit* field() const { return field_; }
    QPushButton* sendButton() const { return send_; }
    bool canSend() const { return canSend_; }
    int remaining() const { return remaining_; }
    const QString& codeKey() const { return codeKey_; }

    // The send button's work: the toast "assistant_input_hint_account" without a phone or
    // address, else one request.
    QCoro::Task<> requestCode();

signals:
    void textChanged(const QString& text);
    void codeKeyChanged(const QString& key);

private:
    void setCodeKey(const QString& key);
    void _startCountDown();
    void tick();
    void showButton();

    ValidCodeTarget target_;
    QLineEdit* field_;
    QPushButton* send_;
    std::unique_ptr<Timer> timer_;
    bool canSend_ = true;
    int remaining_ = kCountdownSeconds;
    QString codeKey_;
};

}  // namespace iw::assistant
