#pragma once
// The QApplication of the program. An exception that escapes an event handler is caught here,
// logged and handed to the guarded context, and the program goes on.

#include <QApplication>

namespace iw::shell {

class GuardedApplication : public QApplication {
public:
    GuardedApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace iw::shell
