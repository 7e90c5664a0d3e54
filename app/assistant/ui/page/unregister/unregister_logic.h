#pragma once
// The controllers of the account deletion's code pages ("/unregisterWithPhone",
// "/unregisterWithEmail"). Signed in, the number with its calling code or the address come
// from the account's record and are locked. checkValid is one request of two steps: the code
// check, and only when it passed "user/account/clear"; a cleared account signs out and the
// app returns home. The phone page always offers the e-mail page. UI thread only.

#include "assistant/ui/page/valid_code/code_form_logic.h"

namespace iw::assistant {

class UnregisterCodeLogic : public CodeFormLogic {
    Q_OBJECT
public:
    using CodeFormLogic::CodeFormLogic;

    void onReady() override;
    QCoro::Task<> getUserInfo();
    QCoro::Task<> checkValid() override;
};

class UnregisterPhoneCodeLogic : public UnregisterCodeLogic {
    Q_OBJECT
public:
    UnregisterPhoneCodeLogic() : UnregisterCodeLogic(Target::phone) {}
};

class UnregisterEmailCodeLogic : public UnregisterCodeLogic {
    Q_OBJECT
public:
    UnregisterEmailCodeLogic() : UnregisterCodeLogic(Target::email) {}
};

}  // namespace iw::assistant
