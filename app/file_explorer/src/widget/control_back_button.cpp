#include "file_explorer/control_back_button.h"

#include "lib_base/guarded_context.h"

#include <QKeyEvent>
#include <QVBoxLayout>

namespace iw::file_explorer {

ControlBackButton::ControlBackButton(QWidget* body, FileContainerController* controller, std::function<void()> closePage,
                                     QWidget* parent)
    : QWidget(parent), controller_(controller), closePage_(std::move(closePage)) {
    setObjectName(QStringLiteral("controlBackButton"));
    setFocusPolicy(Qt::StrongFocus);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(body);
}

bool ControlBackButton::back() {
    if (!controller_ || controller_->isRootDirectory()) {
        if (closePage_) closePage_();
        return true;
    }
    startDetached(controller_->goToParentDirectory());
    return false;
}

void ControlBackButton::keyPressEvent(QKeyEvent* event) {
    if (event->key() != Qt::Key_Escape) return QWidget::keyPressEvent(event);
    back();
}

}  // namespace iw::file_explorer
