/*
 * Filters the code field, sends code requests and runs the countdown that locks the send button. A
 * click starts requestCode, which empties the key and hands the request to simpleHttp; the success
 * callback then starts the countdown and publishes the new key. The button is drawn from canSend_
 * and remaining_ alone, so code that changes them has to call showButton afterwards.
 */
#include "assistant/ui/widget/valid_code_view.h"

#include "assistant/model/net/simple_http.h"
#include "lib_base/ui/simple_input_decoration.h"
#include "lib_base/guarded_context.h"
#include "lib_base/translation.h"
#include "lib_base/ui/toast_util.h"
#include "lib_base/ui/ui_theme.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>

using namespace std::chrono_literals;

namespace iw::assistant {
namespace {

constexpr int kMaxLength = 6;

// Drops foreign characters before cutting to length, so they use up no places: "12-34 567" becomes
// "1234567" and then "123456".
QString codeCharacters(QString text) {
    static const QRegularExpression others(QStringLiteral("[^a-zA-Z0-9]"));
    return text.remove(others).left(kMaxLength);
}

}  // namespace

ValidCodeView::ValidCodeView(QWidget* parent)
    : QWidget(parent), field_(new QLineEdit()), send_(new QPushButton()), timer_(clock().createTimer(this)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    iw::ui::simpleInputDecoration(field_, iw::tr(QStringLiteral("assistant_input_hint_valid_code")));
    field_->setObjectName(QStringLiteral("validCodeField"));
    row->addWidget(field_, 1);
    send_->setObjectName(QStringLiteral("sendCode"));
    send_->setFlat(true);
    send_->setFocusPolicy(Qt::ClickFocus);
    send_->setMinimumHeight(44);
    send_->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; padding: 0 12px; } QPushButton:disabled { color: #9a9a9a; }")
                             .arg(ui::uiTheme().primary.name()));
    row->addWidget(send_);
    connect(field_, &QLineEdit::textChanged, this, [this](const QString& text) {
        const QString kept = codeCharacters(text);
        // Filtering filtered text changes nothing, so the second pass ends the recursion, and
        // listeners get one textChanged per edit, with the kept text.
        if (kept != text) {
            field_->setText(kept);  // comes back here with the kept text
            return;
        }
        emit textChanged(kept);
    });
    connect(send_, &QPushButton::clicked, this, [this] { startDetached(requestCode()); });
    connect(timer_.get(), &Timer::timeout, this, &ValidCodeView::tick);
    showButton();
}

ValidCodeView::~ValidCodeView() { timer_->stop(); }

// Emits even when the key is unchanged, so a listener hears of each new request.
void ValidCodeView::setCodeKey(const QString& key) {
    codeKey_ = key;
    emit codeKeyChanged(key);
}

QCoro::Task<> ValidCodeView::requestCode() {
    // A copy, since setTarget may be called while the request is running; account refers into this
    // copy, not into target_.
    const ValidCodeTarget target = target_;
    const std::optional<QString>& account = target.isEmail() ? target.email : target.phone;
    if (!account || account->trimmed().isEmpty()) {
        ui::toast_util::showToast(iw::tr(QStringLiteral("assistant_input_hint_account")));
        co_return;
    }
    // Emptied before the request, so a failed one leaves no key from an earlier code behind.
    setCodeKey(QString());
    // Becomes null if the view is deleted during the request; the callback then does nothing.
    QPointer<ValidCodeView> self(this);
    std::function<QCoro::Task<BaseHttpResponse<ValidCodeResultEntity>>()> request = [target] { return requestValidCode(target); };
    std::function<void(const std::optional<ValidCodeResultEntity>&)> sent = [self](const std::optional<ValidCodeResultEntity>& data) {
        if (!self) return;
        self->_startCountDown();
        // The countdown runs even if the answer has no key; the key then stays "" and
        // codeKeyChanged is not emitted again.
        const QString key = data ? data->validCodeKey.value_or(QString()) : QString();
        if (!key.isEmpty()) self->setCodeKey(key);
    };
    QCoro::Task<> running = simpleHttp<ValidCodeResultEntity>(std::move(request), std::move(sent));
    co_await std::move(running);
}

void ValidCodeView::_startCountDown() {
    canSend_ = false;
    // Set before showButton, so the label reads " 120s" at once and not only after the first tick.
    remaining_ = kCountdownSeconds;
    timer_->stop();
    timer_->startRepeating(1s);
    showButton();
}

void ValidCodeView::tick() {
    // Counts from 120: the 119th tick shows " 1s", and the 120th reaches 0, stops the timer and
    // enables the button again.
    --remaining_;
    if (remaining_ <= 0) {
        canSend_ = true;
        timer_->stop();
    }
    showButton();
}

void ValidCodeView::showButton() {
    send_->setEnabled(canSend_);
    send_->setText(canSend_ ? iw::tr(QStringLiteral("assistant_btn_get_valid_code")) : QStringLiteral(" %1s").arg(remaining_));
}

}  // namespace iw::assistant
