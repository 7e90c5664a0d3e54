#pragma once
// The reply port of a background worker: the worker holds only the port's channel (never the
// object it reports to) and sends copies of plain values through it; they arrive as the port's
// message signal on the port's thread, in the order sent. Closing the port (or dropping it)
// never waits: the worker reads stopped() where it can stop, and what it sends later is dropped.

#include <QObject>
#include <QVariant>

#include <atomic>
#include <memory>
#include <mutex>

namespace iw::document {

class WorkerPort : public QObject {
    Q_OBJECT
public:
    class Channel {
    public:
        void send(const QVariant& value);
        bool stopped() const { return stopped_; }

    private:
        friend class WorkerPort;
        std::mutex mutex_;
        WorkerPort* receiver_ = nullptr;  // null once closed
        std::atomic<bool> stopped_{false};
    };

    explicit WorkerPort(QObject* parent = nullptr);
    ~WorkerPort() override;

    // What the worker is given.
    std::shared_ptr<Channel> channel() const { return channel_; }
    void close();

signals:
    void message(const QVariant& value);

private:
    std::shared_ptr<Channel> channel_;
};

}  // namespace iw::document
