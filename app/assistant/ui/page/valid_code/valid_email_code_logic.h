#pragma once
// The e-mail step of the password reset ("/validEmailCode"). Signed in, the address comes
// from the account's record and is locked, and the switch to the phone step is offered once
// the record shows a number with its calling code; signed out the field is free and the
// switch offered at once. A proved code opens "/password/reset" with "email". UI thread only.

#include "assistant/ui/page/valid_code/code_form_logic.h"

namespace iw::assistant {

class ValidEmailCodeLogic : public CodeFormLogic {
    Q_OBJECT
public:
    ValidEmailCodeLogic() : CodeFormLogic(Target::email) {}

    void onReady() override;
    QCoro::Task<> getUserInfo();
    QCoro::Task<> checkValid() override;
};

}  // namespace iw::assistant
