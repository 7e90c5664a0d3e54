#pragma once
// Whether the platform lets the application use the camera or the photo library, and the way
// to the place where the user changes that. On Linux the camera counts as denied when a video
// device exists that the user may not open; the photo library (plain files) is never denied,
// and there is no settings page of the application to open: that is only logged.

#include <QString>

#include <functional>

namespace iw::camera {

enum class Permission { camera, photos };

class PermissionHandler {
public:
    virtual ~PermissionHandler() = default;
    virtual bool isPermanentlyDenied(Permission permission) = 0;
    virtual bool isDenied(Permission permission) = 0;
    virtual void openAppSettings() = 0;
};

class LinuxPermissions : public PermissionHandler {
public:
    // Opens a device for reading and gives errno on failure, 0 on success.
    using DeviceOpener = std::function<int(const QString& path)>;
    static int openForReading(const QString& path);

    explicit LinuxPermissions(QString deviceFolder = QStringLiteral("/dev"), DeviceOpener opener = openForReading);

    bool isPermanentlyDenied(Permission permission) override;
    bool isDenied(Permission permission) override;
    void openAppSettings() override;

private:
    QString deviceFolder_;
    DeviceOpener opener_;
};

}  // namespace iw::camera
