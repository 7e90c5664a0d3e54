#pragma once
// A gate that opens once: the first open() emits opened, later ones do nothing. A coroutine
// awaits it with qCoro(gate, &OneShotGate::opened) after checking isOpen(), so it can wait for
// whichever of several things comes first. UI thread only.

#include <QObject>

namespace iw::shell {

class OneShotGate : public QObject {
    Q_OBJECT
public:
    void open() {
        if (opened_) return;
        opened_ = true;
        emit opened();
    }
    bool isOpen() const { return opened_; }

signals:
    void opened();

private:
    bool opened_ = false;
};

}  // namespace iw::shell
