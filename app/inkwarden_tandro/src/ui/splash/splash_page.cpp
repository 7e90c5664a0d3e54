/*
 * Lays out the welcome page as one column and ties its controller's registration to the page's
 * lifetime. The constructor puts a SplashLogic in the registry and the destructor removes it; when
 * ready, that logic marks the welcome as offered, provided the settings service is registered. The
 * two buttons look up their navigator by id at click time and do nothing when it is not there.
 */
#include "ui/splash/splash_page.h"

#include "app/light_theme.h"
#include "lib_base/dependency_registry.h"
#include "lib_base/settings_service.h"
#include "lib_base/translation.h"
#include "navigation/navigator.h"
#include "navigation/navigator_ids.h"
#include "ui/splash/splash_logic.h"

#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace iw::shell {

void SplashLogic::onReady() {
    auto& registry = DependencyRegistry::instance();
    if (registry.isRegistered<SettingsService>()) registry.find<SettingsService>()->setInitWelcome();
}

SplashPage::SplashPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("splashPage"));
    DependencyRegistry::instance().put(std::make_shared<SplashLogic>());
    const LightTheme& theme = lightTheme();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 0, 16, 0);
    layout->setSpacing(0);
    layout->addSpacing(197);
    auto* logo = new QLabel(this);
    logo->setPixmap(QIcon(QStringLiteral(":/lib_base/assets/images/logo.svg")).pixmap(kLogoSize, kLogoSize));
    logo->setAlignment(Qt::AlignHCenter);
    layout->addWidget(logo);
    layout->addSpacing(48);
    auto* journey = new QLabel(iw::tr(QStringLiteral("splash_start_journey")), this);
    journey->setObjectName(QStringLiteral("splashJourney"));
    journey->setAlignment(Qt::AlignCenter);
    journey->setWordWrap(true);
    journey->setFont(theme.font(16));
    layout->addWidget(journey);
    // Takes up the spare height, which keeps the buttons at the bottom, 50 px above the edge. The
    // upper part is fixed from the top: the logo starts at 197 and, being 72 high, ends at 269,
    // and the text starts 48 below, at 317.
    layout->addStretch(1);
    login_ = new QPushButton(iw::tr(QStringLiteral("splash_login")), this);
    login_->setObjectName(QStringLiteral("splashLogin"));
    login_->setFixedHeight(kButtonHeight);
    login_->setStyleSheet(QStringLiteral("QPushButton{background:%1;color:white;border:none;border-radius:6px;}").arg(theme.primary.name()));
    layout->addWidget(login_);
    layout->addSpacing(3);
    skip_ = new QPushButton(iw::tr(QStringLiteral("splash_skip_login")), this);
    skip_->setObjectName(QStringLiteral("splashSkip"));
    skip_->setFixedHeight(kButtonHeight);
    skip_->setFlat(true);
    layout->addWidget(skip_);
    layout->addSpacing(50);
    connect(login_, &QPushButton::clicked, this, [] {
        // Pushed on the nested navigator, whereas skipping goes back on the main one, which takes
        // away the view that hosts this page.
        if (Navigator* nested = Navigator::withId(kNestedNavigatorId)) nested->push(QStringLiteral("/login"));
    });
    connect(skip_, &QPushButton::clicked, this, [] {
        if (Navigator* main = Navigator::withId(kMainNavigatorId)) main->back();
    });
}

// Removal is by type, not by instance, so it counts on one splash page existing at a time.
SplashPage::~SplashPage() { DependencyRegistry::instance().remove<SplashLogic>(); }

}  // namespace iw::shell
