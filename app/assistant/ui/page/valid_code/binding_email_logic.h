#pragma once
// "/bindingEmail": with the account's current address as its argument it proves that one
// (field locked) and then replaces itself by "/bindingEmail" without argument; without one
// it proves a new address, hands it to the profile's updateEmail and closes itself at once.
// Registered under its argument as tag, so the two forms have a controller each while the
// pages change. UI thread only.

#include "assistant/ui/page/valid_code/code_form_logic.h"

namespace iw::assistant {

class BindingEmailLogic : public CodeFormLogic {
    Q_OBJECT
public:
    explicit BindingEmailLogic(QString currentEmail);

    bool verifyingOldEmail() const { return verifyingOldEmail_; }
    QCoro::Task<> checkValid() override;

private:
    bool verifyingOldEmail_;
};

}  // namespace iw::assistant
