#pragma once
// The knowledge (digest) sync as the shell sees it: the process's manager with its initialised
// flag, its stream of sync messages, its last message and its status text. UI thread only.

#include <QObject>
#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

namespace iw::shell {

enum class KnowledgeSyncStatus { idle, syncing, error };

struct KnowledgeSyncMessage {
    KnowledgeSyncStatus status = KnowledgeSyncStatus::idle;
    std::optional<int> progress{};
    // The code of the knowledge sync's own error ("UNKNOWN", "UPDATE_SYSTEM", ...); none for any
    // other error and when there is none.
    std::optional<QString> errorCode{};
};

class KnowledgeSyncManager : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual bool isInitialized() const = 0;
    virtual void init() = 0;
    virtual QCoro::Task<> reinitialize() = 0;
    virtual QCoro::Task<> stopSync() = 0;
    virtual QCoro::Task<> startFullSync() = 0;
    virtual void dispose() = 0;
    virtual KnowledgeSyncMessage lastMessage() const = 0;
    virtual std::optional<QString> statusText() const = 0;

signals:
    void messageChanged(const iw::shell::KnowledgeSyncMessage& message);
};

}  // namespace iw::shell
