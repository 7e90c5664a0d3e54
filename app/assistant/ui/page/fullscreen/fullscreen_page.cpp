#include "assistant/ui/page/fullscreen/fullscreen_page.h"

#include "assistant/ui/page/language/system_ui.h"
#include "lib_base/dependency_registry.h"
#include "lib_base/routing/page_navigation.h"
#include "window_manager/system_ui_mode.h"

#include <QDir>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollArea>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace iw::assistant {

using wm::SystemUiMode;

FullscreenWidget::FullscreenWidget(QWidget* child, std::function<void(bool fullScreen)> onChange, QWidget* parent)
    : QWidget(parent), onChange_(std::make_shared<std::function<void(bool)>>(std::move(onChange))) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(child, 0, Qt::AlignCenter);
    SystemUI::removeCallback(onChange_);
    SystemUI::changeList.push_back(onChange_);
}

FullscreenWidget::~FullscreenWidget() {
    exitFullScreen();
    SystemUI::removeCallback(onChange_);
}

void FullscreenWidget::mouseReleaseEvent(QMouseEvent*) { toggleFullScreen(); }

void FullscreenWidget::toggleFullScreen() {
    fullscreen_ = !fullscreen_;
    if (!fullscreen_) {
        exitFullScreen();
        return;
    }
    wm::setSystemUiMode(this, SystemUiMode::leanBack);
    tell(true);
}

void FullscreenWidget::exitFullScreen() {
    wm::setSystemUiMode(this, SystemUiMode::manual);
    tell(false);
}

void FullscreenWidget::tell(bool fullScreen) {
    // A callback may remove itself: call a copy of the list.
    const std::vector<SystemUI::ChangeCallback> callbacks = SystemUI::changeList;
    for (const SystemUI::ChangeCallback& callback : callbacks) {
        if (callback && *callback) (*callback)(fullScreen);
    }
}

void FullscreenLogic::setFullscreen(bool fullscreen) {
    if (fullscreen == fullscreen_) return;
    fullscreen_ = fullscreen;
    emit fullscreenChanged(fullscreen);
}

QString FullscreenLogic::loadFile() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation))
        .filePath(QStringLiteral("share_temp/26359877-f4ad-4199-90cc-19d9203f4c2c.pdf"));
}

FullscreenPage::FullscreenPage(QWidget* parent) : QWidget(parent) {
    logic_ = DependencyRegistry::instance().put(std::make_shared<FullscreenLogic>());
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    titleBar_ = new QLabel(QStringLiteral("fullscreen"));
    titleBar_->setFixedHeight(56);
    static_cast<QLabel*>(titleBar_)->setAlignment(Qt::AlignCenter);
    auto* fade = new QGraphicsOpacityEffect(titleBar_);
    titleBar_->setGraphicsEffect(fade);
    column->addWidget(titleBar_);

    const QString file = FullscreenLogic::loadFile();
    if (file.isEmpty()) {
        column->addWidget(new QLabel(QStringLiteral("error")), 1, Qt::AlignCenter);
    } else {
        tapArea_ = new FullscreenWidget(new QLabel(QStringLiteral("haahah")),
                                        [logic = std::weak_ptr<FullscreenLogic>(logic_)](bool fullScreen) {
                                            if (auto alive = logic.lock()) alive->setFullscreen(fullScreen);
                                        });
        column->addWidget(tapArea_, 1);
    }

    buttonBar_ = new QWidget();
    buttonBar_->setObjectName(QStringLiteral("modeBar"));
    buttonBar_->setAttribute(Qt::WA_StyledBackground);
    buttonBar_->setStyleSheet(QStringLiteral("#modeBar { background: rgb(26, 31, 48); } QPushButton { color: white; border: none; padding: 8px 12px; }"));
    auto* row = new QHBoxLayout(buttonBar_);
    const std::pair<const char*, std::function<void()>> actions[] = {
        {"leanBack", [this] { wm::setSystemUiMode(this, SystemUiMode::leanBack); }},
        {"new Page", [this] { routing::pushFromPage(this, QStringLiteral("/fullscreen")); }},
        {"immersive", [this] { wm::setSystemUiMode(this, SystemUiMode::immersive); }},
        {"immersiveSticky", [this] { wm::setSystemUiMode(this, SystemUiMode::immersiveSticky); }},
    };
    for (const auto& [label, action] : actions) {
        auto* button = new QPushButton(QString::fromLatin1(label));
        connect(button, &QPushButton::clicked, this, action);
        row->addWidget(button);
        buttons_ << button;
    }
    row->addStretch(1);
    auto* sideways = new QScrollArea();
    sideways->setWidget(buttonBar_);
    sideways->setWidgetResizable(true);
    sideways->setFrameShape(QFrame::NoFrame);
    sideways->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    sideways->setFixedHeight(buttonBar_->sizeHint().height());
    column->addWidget(sideways);

    connect(logic_.get(), &FullscreenLogic::fullscreenChanged, this, [this, fade, sideways](bool fullScreen) {
        auto* animation = new QPropertyAnimation(fade, "opacity", this);
        animation->setDuration(500);
        animation->setEndValue(fullScreen ? 0.0 : 1.0);
        animation->start(QAbstractAnimation::DeleteWhenStopped);
        sideways->setVisible(!fullScreen);
    });
}

FullscreenPage::~FullscreenPage() {
    // The tap area leaves full screen as it goes, while the controller still listens.
    delete tapArea_;
    tapArea_ = nullptr;
    DependencyRegistry::instance().remove<FullscreenLogic>({}, RemoveMode::force);
}

}  // namespace iw::assistant
