#include "new_sync/monitor/watch_event.h"

#include "lib_base/log_safe.h"

namespace iw::file_sync {

QString WatchEvent::kindName() const {
    switch (kind) {
    case Kind::create: return QStringLiteral("create");
    case Kind::modify: return QStringLiteral("modify");
    case Kind::delete_: return QStringLiteral("delete");
    case Kind::move: return QStringLiteral("move");
    }
    return QStringLiteral("unknown(%1)").arg(static_cast<int>(kind));
}

QString WatchEvent::toString() const {
    QString text = QStringLiteral("WatchEvent(") + kindName() + QStringLiteral(", ") + path;
    if (kind == Kind::move) text += QStringLiteral(" -> ") + destination;
    if (kind == Kind::modify) text += QStringLiteral(", contentChanged=") + (contentChanged ? QStringLiteral("true") : QStringLiteral("false"));
    return logSafe(text + QStringLiteral(", isDirectory=") + (isDirectory ? QStringLiteral("true") : QStringLiteral("false")) + u')');
}

}  // namespace iw::file_sync
