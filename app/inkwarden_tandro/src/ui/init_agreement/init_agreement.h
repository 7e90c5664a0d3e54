#pragma once
// The agreement page ("/initAgreement"): an empty surface whose controller, when ready, shows
// the user agreement and privacy policy in a message dialog that a click outside does not
// close. Its two links open the addresses in the browser. Decline: the dialog closes with false
// and the process ends with 0. Accept: "policyAgree" is stored, home becomes the only route,
// and once the dialog's true arrives the analytics core starts; any other result ends the
// process with 0.

#include "lib_base/dependency_registry.h"

#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>

namespace iw::shell {

struct AgreementServices {
    std::function<void(int code)> exitProcess;
    // Starts the analytics core (nothing collects yet: a start is accepted and does nothing).
    std::function<void()> initAnalytics;
};

class InitAgreementLogic final : public Lifecycle {
public:
    // Start-up's services, unless a test installs its own.
    static void setServices(AgreementServices services);

    void onReady() override;

private:
    QCoro::Task<> showAgreement();
};

class InitAgreementPage final : public QWidget {
    Q_OBJECT
public:
    explicit InitAgreementPage(QWidget* parent = nullptr);
};

}  // namespace iw::shell
