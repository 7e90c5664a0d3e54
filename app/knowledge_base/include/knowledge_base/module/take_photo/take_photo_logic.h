#pragma once
// TakePhotoLogic: the capture page's controller, registered while the page lives. It holds the
// torch state, the path of the photo to read, and the page's own folder for pictures, crops and
// picked copies (under the cache folder, 0700), removed with the controller.

#include "lib_base/dependency_registry.h"
#include "lib_base/ui/observable_bool.h"
#include "lib_base/ui/observable_value.h"

#include <QString>
#include <QTemporaryDir>

namespace iw::knowledge_base {

class TakePhotoLogic : public Lifecycle {
public:
    TakePhotoLogic();

    ui::ObservableBool isFlashOn{false};
    ui::ObservableValue<QString> photoPath;  // "" until a photo is taken or picked

    QString photoFolder() const { return photoFolder_.path(); }

private:
    QTemporaryDir photoFolder_;
};

// The torch button's label key and image while the torch is on or off.
QString torchLabelKey(bool isFlashOn);
QString torchImage(bool isFlashOn);

}  // namespace iw::knowledge_base
