#include "ui/home/home_page.h"

#include "lib_base/translation.h"

#include <QLabel>
#include <QVBoxLayout>

namespace iw::shell {
namespace {

HomePage::ControllerRegistration& registration() {
    static HomePage::ControllerRegistration installed;
    return installed;
}

}  // namespace

void HomePage::setControllerRegistration(ControllerRegistration registration_) {
    registration() = std::move(registration_);
}

HomePage::HomePage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("homePage"));
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(iw::tr(QStringLiteral("tandro_app_name")), this);
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
    if (registration()) registration()();
}

}  // namespace iw::shell
