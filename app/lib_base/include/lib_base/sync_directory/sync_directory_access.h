#pragma once
// The hook through which a platform asks for access to a folder the user chose. Linux and
// Windows grant at once; a sandboxed platform would ask here.

#include <QString>
#include <qcoro/qcorotask.h>

namespace iw {

struct SyncDirectoryAccess {
    static QCoro::Task<bool> ensureAccess(QString path);
};

}  // namespace iw
