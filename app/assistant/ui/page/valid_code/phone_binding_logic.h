#pragma once
// The two phone pages of the binding: "/validOldPhone" proves the account's current number
// (the route parameters "phone" and "countryCode", locked) and then replaces itself by
// "/bindingPhone" with both parameters empty; "/bindingPhone" proves a new number (fields
// free, the flavour's calling code) and hands it to the profile's updatePhone, closing
// itself at once. Both start the same way: a non-empty parameter fills and locks its field.
// UI thread only.

#include "assistant/ui/page/valid_code/code_form_logic.h"

namespace iw::assistant {

class PhoneParamsLogic : public CodeFormLogic {
    Q_OBJECT
public:
    PhoneParamsLogic(QString phone, QString countryCode);
    void onReady() override;

private:
    QString routePhone_;
    QString routeCountryCode_;
};

class ValidOldPhoneLogic : public PhoneParamsLogic {
    Q_OBJECT
public:
    using PhoneParamsLogic::PhoneParamsLogic;
    QCoro::Task<> checkValid() override;
};

class BindingPhoneLogic : public PhoneParamsLogic {
    Q_OBJECT
public:
    using PhoneParamsLogic::PhoneParamsLogic;
    QCoro::Task<> checkValid() override;
};

}  // namespace iw::assistant
