#pragma once
// A receive port: an id that native code may post messages to from any thread. The messages
// arrive, copied and in the order they were posted, on the thread that made the port, through
// its event loop. Ids count from 1 and are never reused within the process.

#include <QObject>
#include <QVariant>

#include <cstdint>

namespace iw {

class ReceivePort : public QObject {
    Q_OBJECT
public:
    explicit ReceivePort(QObject* parent = nullptr);
    ~ReceivePort() override;

    std::int64_t id() const noexcept { return id_; }
    bool isOpen() const noexcept { return open_; }
    // Posts to the id are refused from now on; messages already queued are dropped.
    void close();

    // Queues a copy of the message to the port's thread; false, dropping it, when no open port
    // has the id. Any thread.
    static bool post(std::int64_t id, QVariant message);

signals:
    // A bool or a QString, as posted.
    void messageReceived(const QVariant& message);

protected:
    bool event(QEvent* event) override;

private:
    std::int64_t id_;
    bool open_ = true;
};

}  // namespace iw
