#include "knowledge_base/module/take_photo/take_photo_logic.h"

#include <QDir>
#include <QStandardPaths>

namespace iw::knowledge_base {
namespace {

QString photoFolderTemplate() {
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    QDir().mkpath(cache);
    return cache + QStringLiteral("/take_photo-XXXXXX");
}

}  // namespace

// QTemporaryDir makes the folder readable by its owner only.
TakePhotoLogic::TakePhotoLogic() : photoFolder_(photoFolderTemplate()) {}

QString torchLabelKey(bool isFlashOn) { return isFlashOn ? QStringLiteral("digest_camera_flash_on") : QStringLiteral("digest_camera_flash_off"); }

// The image shows what a tap does: the torch that is on goes off.
QString torchImage(bool isFlashOn) { return isFlashOn ? QStringLiteral("assets/ic_flash_off.svg") : QStringLiteral("assets/ic_flash_on.svg"); }

}  // namespace iw::knowledge_base
