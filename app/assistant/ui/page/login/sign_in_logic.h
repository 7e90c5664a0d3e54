#pragma once
// What the two sign-in controllers share: the account, its calling code and the agreement tick
// as observable state, the mode (private cloud or public), the cancel token of the page's
// requests, the account checks and the run of the sign-in sequence under simpleHttp with its
// outcome: unbind toasts the bind state; unSelectServer opens "/selectServer" with the
// LoginEndData; success stores the user, then the token, empties the form, records the sign-in
// address (and the private cloud's root on a private server) and runs "backToHome".
// Navigation goes to the navigator that shows the attached page. The page registers the
// controller; the registry's onReady takes the route's account, onClose cancels the requests.
// UI thread only.

#include "assistant/ui/page/login/login_end_data.h"
#include "assistant/ui/page/login/sign_in_sequence.h"
#include "lib_base/dependency_registry.h"
#include "lib_base/ui/observable_bool.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <memory>

namespace iw::assistant {

class SignInLogic : public QObject, public Lifecycle, public std::enable_shared_from_this<SignInLogic> {
    Q_OBJECT
public:
    explicit SignInLogic(bool isPrivate);

    const QString& account() const { return account_; }
    void setAccount(const QString& account);
    const QString& countryCode() const { return countryCode_; }
    void setCountryCode(const QString& code);
    bool isPrivate() const { return isPrivate_; }
    const http::CancelToken& cancelToken() const { return cancel_; }
    ui::ObservableBool agreed{false};

    // The page whose navigator the sign-in moves on, and the account the route brought.
    void attachPage(QWidget* page) { page_ = page; }
    void setRouteAccount(const QString& account) { routeAccount_ = account; }

    void onReady() override;
    void onClose() override;

signals:
    void accountChanged(const QString& account);
    void countryCodeChanged(const QString& code);

protected:
    void setPrivate(bool isPrivate) { isPrivate_ = isPrivate; }
    QWidget* page() const { return page_; }
    // The toast of the first check that fails (blank or invalid phone, invalid address, no
    // tick), or true.
    bool checkForm(LoginMethod method) const;
    // The token for a new run: a cancelled one is replaced first.
    http::CancelToken freshCancelToken();
    QCoro::Task<> runSignIn(FirstRequests first);
    // Empties the form's fields after a sign-in; the base clears the account and the tick.
    virtual void clearForm();

private:
    void onOutcome(const LoginEndData& end);

    QString account_;
    QString countryCode_;
    QString routeAccount_;
    bool isPrivate_;
    http::CancelToken cancel_;
    QPointer<QWidget> page_;
};

}  // namespace iw::assistant
