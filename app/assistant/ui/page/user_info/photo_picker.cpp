#include "assistant/ui/page/user_info/photo_picker.h"

#include "assistant/ui/page/registered.h"
#include "lib_base/translation.h"

#include <QFileDialog>

namespace iw::assistant {
namespace {

class SystemPhotoPicker : public PhotoPicker {
public:
    std::optional<QString> pickPhoto(QWidget* owner) override {
        const QString path = QFileDialog::getOpenFileName(owner, iw::tr(QStringLiteral("assistant_buttons_album")), QString(),
                                                          QStringLiteral("(*.jpg *.jpeg *.png)"));
        if (path.isEmpty()) return std::nullopt;
        return path;
    }
};

}  // namespace

std::shared_ptr<PhotoPicker> photoPicker() {
    if (auto injected = registered<PhotoPicker>()) return injected;
    return std::make_shared<SystemPhotoPicker>();
}

}  // namespace iw::assistant
