#include "camera/permissions.h"

#include "core/log_sink.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace iw::camera {

int LinuxPermissions::openForReading(const QString& path) {
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) return errno;
    ::close(descriptor);
    return 0;
}

LinuxPermissions::LinuxPermissions(QString deviceFolder, DeviceOpener opener)
    : deviceFolder_(std::move(deviceFolder)), opener_(std::move(opener)) {}

// Linux has no lasting refusal that a settings page would lift; a denied device stays denied
// until the user joins its group, so the two questions have one answer.
bool LinuxPermissions::isPermanentlyDenied(Permission permission) { return isDenied(permission); }

bool LinuxPermissions::isDenied(Permission permission) {
    if (permission == Permission::photos) return false;
    const QStringList devices = QDir(deviceFolder_).entryList({QStringLiteral("video*")}, QDir::System | QDir::Files | QDir::NoDotAndDotDot);
    for (const QString& device : devices) {
        if (opener_(deviceFolder_ + u'/' + device) == EACCES) return true;
    }
    return false;
}

void LinuxPermissions::openAppSettings() {
    logToSink(QStringLiteral("Permissions openAppSettings: Linux has no settings page of the application; a denied camera needs the video group"));
}

}  // namespace iw::camera
