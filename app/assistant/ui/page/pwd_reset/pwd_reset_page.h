#pragma once
// "/password/reset": the new password twice, each field obscured with "•" until its eye is
// pressed and free of blanks, and "OK", enabled while both are filled. The route parameters
// "countryCode" and "telephone", or "email", name the account the code step proved. It
// registers its PwdResetLogic. UI thread only.

#include "lib_base/routing/route_entry.h"

#include <QWidget>

#include <memory>

class QLineEdit;
class QPushButton;

namespace iw::assistant {

class PwdResetLogic;

class PwdResetPage : public QWidget {
    Q_OBJECT
public:
    explicit PwdResetPage(const routing::RouteSettings& settings, QWidget* parent = nullptr);
    ~PwdResetPage() override;

    PwdResetLogic& logic() const { return *logic_; }
    QLineEdit* newPasswordField() const { return first_; }
    QLineEdit* againField() const { return second_; }
    QPushButton* confirmButton() const { return confirm_; }

private:
    std::shared_ptr<PwdResetLogic> logic_;
    QLineEdit* first_ = nullptr;
    QLineEdit* second_ = nullptr;
    QPushButton* confirm_ = nullptr;
};

}  // namespace iw::assistant
