#pragma once
// The file sync's status as the sync-status service publishes it: a stream of socket statuses
// (SocketStatus), the last status text and the last error state; it announces statuses and
// starts a full sync. The service is registered by the home controller. UI thread only.

#include "lib_base/dependency_registry.h"
#include "lib_base/socket_status.h"

#include <QObject>
#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

namespace iw::shell {

// The file sync's error: its code ("NOT_ENOUGH_STORAGE_WITH_TRASH", "UNKNOWN", ...), a message,
// and the cloud's web address when the cloud drive is full and its trash holds files.
struct SyncErrorState {
    QString code;
    QString message;
    std::optional<QString> webUrl;
};

// A registry entry: registration starts its life (onInit), removal ends it.
class SyncStatusService : public QObject, public Lifecycle {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual std::optional<QString> lastStatusText() const = 0;
    virtual std::optional<SyncErrorState> errorState() const = 0;
    virtual void showSocketStatus(SocketStatus status, const QString& message = {},
                                  std::optional<SyncErrorState> newState = std::nullopt) = 0;
    virtual QCoro::Task<> startAllSync() = 0;

signals:
    void socketStatusChanged(iw::SocketStatus status);
};

}  // namespace iw::shell
