#pragma once
// The start-up sequence of one instance of the application module (the main window or one
// secondary window): services in a fixed order, then the UI, then the shell's callbacks.

#include "inkwarden_tandro/startup_services.h"

#include <QObject>
#include <QPointer>

namespace iw::shell {

class StartupSequence : public QObject {
    Q_OBJECT
public:
    explicit StartupSequence(StartupServices services);

    // Runs every step in order. An exception ends the sequence: it is logged as
    // "main init FAILED before/during startup: ..." and thrown on to the guarded context.
    QCoro::Task<> run(QStringList arguments);

private:
    QCoro::Task<> body(QStringList arguments);
    QCoro::Task<> initServices();
    void startUi(const QStringList& arguments);
    void onFirstFrame();
    void checkFirstFrame();
    void step(int number);
    void note(const QString& entry);

    StartupServices services_;
    std::unique_ptr<IWindowManager> windowManager_;
    std::unique_ptr<IApplicationUi> application_;
    std::unique_ptr<ISignInState> signInState_;
    bool firstFrameDrawn_ = false;
};

}  // namespace iw::shell
