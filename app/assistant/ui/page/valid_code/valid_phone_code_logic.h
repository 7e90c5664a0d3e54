#pragma once
// The phone step of the password reset ("/validPhoneCode"). Signed in, the number and its
// calling code come from the account's record and are locked, and the switch to the e-mail
// step is offered once the record shows an address; signed out the form is free and the
// switch offered at once. A proved code opens "/password/reset" with "countryCode" and
// "telephone". UI thread only.

#include "assistant/ui/page/valid_code/code_form_logic.h"

namespace iw::assistant {

class ValidPhoneCodeLogic : public CodeFormLogic {
    Q_OBJECT
public:
    ValidPhoneCodeLogic() : CodeFormLogic(Target::phone) {}

    void onReady() override;
    QCoro::Task<> getUserInfo();
    QCoro::Task<> checkValid() override;
};

}  // namespace iw::assistant
