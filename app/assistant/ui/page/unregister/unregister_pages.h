#pragma once
// The account deletion's code pages: "/unregisterWithPhone" and "/unregisterWithEmail", each a
// code form with "Delete" as its primary button and the outlined switch to the other (the
// e-mail page offers none on a private server). Each registers its controller by type.
// UI thread only.

#include "assistant/ui/page/valid_code/code_form_page.h"

namespace iw::assistant {

class UnregisterPhoneCodePage : public CodeFormPage {
    Q_OBJECT
public:
    explicit UnregisterPhoneCodePage(QWidget* parent = nullptr);
    ~UnregisterPhoneCodePage() override;
};

class UnregisterEmailCodePage : public CodeFormPage {
    Q_OBJECT
public:
    explicit UnregisterEmailCodePage(QWidget* parent = nullptr);
    ~UnregisterEmailCodePage() override;
};

}  // namespace iw::assistant
