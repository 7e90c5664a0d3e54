#pragma once
// A one-shot signal to await with qCoro: set() emits it, so a coroutine can wait for whichever
// of several Qt signals comes first.

#include <QObject>

namespace iw::camera {

class SignalLatch : public QObject {
    Q_OBJECT
public:
    void set() { emit done(); }
signals:
    void done();
};

}  // namespace iw::camera
