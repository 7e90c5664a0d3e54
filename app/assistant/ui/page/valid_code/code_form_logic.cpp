#include "assistant/ui/page/valid_code/code_form_logic.h"

#include "assistant/common/constants.h"
#include "assistant/model/net/rest_client.h"
#include "assistant/model/net/simple_http.h"

#include <QPointer>

namespace iw::assistant {

CodeFormLogic::CodeFormLogic(Target target) : target_(target), countryCode_(defaultCountryCode()) {}

void CodeFormLogic::set(QString& field, const QString& value) {
    if (field == value) return;
    field = value;
    emit changed();
}

void CodeFormLogic::setTelephone(const QString& value) { set(telephone_, value); }
void CodeFormLogic::setCountryCode(const QString& value) { set(countryCode_, value); }
void CodeFormLogic::setEmail(const QString& value) { set(email_, value); }
void CodeFormLogic::setValidCode(const QString& value) { set(validCode_, value); }
void CodeFormLogic::setValidCodeKey(const QString& value) { set(validCodeKey_, value); }

void CodeFormLogic::setLocks(bool phone, bool countryCode, bool email) {
    phoneLocked_ = phone;
    countryCodeLocked_ = countryCode;
    emailLocked_ = email;
    emit changed();
}

void CodeFormLogic::setCanSwitch(bool value) {
    if (canSwitch_ == value) return;
    canSwitch_ = value;
    emit changed();
}

bool CodeFormLogic::canConfirm() const {
    const QString& account = target_ == Target::phone ? telephone_ : email_;
    return !account.isEmpty() && !validCodeKey_.isEmpty() && !validCode_.isEmpty();
}

QCoro::Task<> CodeFormLogic::queryUser(std::function<void(const UserInfoEntity& user)> onRecord) {
    // The page may be gone by the answer.
    const QPointer<CodeFormLogic> self(this);
    QCoro::Task<> running = simpleHttp<UserInfoEntity>([] { return NetClient::_getInstance().client.queryUser(); },
                                                       [self, onRecord = std::move(onRecord)](const std::optional<UserInfoEntity>& user) {
                                                           if (self && user) onRecord(*user);
                                                       });
    co_await std::move(running);
}

void CodeFormLogic::fillFrom(const UserInfoEntity& user) {
    if (!user.telephone.value_or(QString()).isEmpty()) setTelephone(*user.telephone);
    if (!user.countryCode.value_or(QString()).isEmpty()) setCountryCode(*user.countryCode);
    if (!user.email.value_or(QString()).isEmpty()) setEmail(*user.email);
}

QCoro::Task<bool> CodeFormLogic::proveCode() {
    bool proved = false;
    QCoro::Task<> running =
        simpleHttp<Json>([code = validCode_, key = validCodeKey_] { return NetClient::_getInstance().client.checkValidCode(code, key); },
                         [&proved](const std::optional<Json>&) { proved = true; });
    co_await std::move(running);
    co_return proved;
}

}  // namespace iw::assistant
