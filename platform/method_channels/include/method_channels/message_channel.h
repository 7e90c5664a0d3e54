#pragma once
// Named request/reply message channels inside the process: a caller sends one QVariant message
// and awaits the reply of the handler installed for the name. A channel without a handler
// replies null at once (the caller decides what that means). Messages of one name are answered
// one at a time, in the order they were sent. UI thread only.

#include <QString>
#include <QVariant>
#include <qcoro/qcorotask.h>

#include <functional>

namespace iw::channels {

using MessageHandler = std::function<QCoro::Task<QVariant>(QVariant message)>;

class MessageChannel {
public:
    explicit MessageChannel(QString name);

    const QString& name() const { return name_; }

    // The handler's reply; null when no handler is installed. The handler's exception passes.
    QCoro::Task<QVariant> send(QVariant message = {}) const;
    // Installs the handler of this name for the whole process; empty removes it.
    void setMessageHandler(MessageHandler handler) const;

private:
    QString name_;
};

}  // namespace iw::channels
