#include "assistant/ui/page/unregister/unbind_page.h"

#include "assistant/ui/page/login/sign_in_form.h"
#include "assistant/ui/page/page_text.h"
#include "assistant/ui/page/valid_code/account_form.h"
#include "lib_base/app_config.h"
#include "lib_base/file_open_service_factory.h"
#include "lib_base/translation.h"
#include "lib_base/ui/ui_theme.h"
#include "url_launcher/url_launcher.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace iw::assistant {
namespace {

QFrame* whiteLine() {
    auto* line = new QFrame();
    line->setFixedSize(40, 1);
    line->setStyleSheet(QStringLiteral("background: white; border: none;"));
    return line;
}

}  // namespace

UnbindPage::UnbindPage(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* banner = new QWidget();
    banner->setObjectName(QStringLiteral("banner"));
    banner->setAttribute(Qt::WA_StyledBackground);
    banner->setStyleSheet(QStringLiteral("#banner { background: %1; }").arg(ui::uiTheme().primary.name()));
    auto* centre = new QVBoxLayout(banner);
    centre->setSpacing(16);
    centre->addStretch(1);
    centre->addWidget(whiteLine(), 0, Qt::AlignHCenter);
    auto* hint = new QLabel(t("assistant_device_not_bind_hint"));
    hint->setObjectName(QStringLiteral("hint"));
    hint->setStyleSheet(QStringLiteral("color: white; font-size: 20px;"));
    hint->setAlignment(Qt::AlignCenter);
    centre->addWidget(hint);
    centre->addWidget(whiteLine(), 0, Qt::AlignHCenter);
    centre->addStretch(1);
    layout->addWidget(banner, 3);

    auto* buttons = new QWidget();
    auto* column = new QVBoxLayout(buttons);
    column->setContentsMargins(48, 32, 48, 32);
    column->setSpacing(16);
    loggedIn_ = primaryButton(t("assistant_btn_login_on_device"));
    noDevice_ = outlinedButton(t("assistant_btn_no_device"));
    column->addWidget(loggedIn_);
    column->addWidget(noDevice_);
    column->addStretch(1);
    layout->addWidget(buttons, 2);

    connect(loggedIn_, &QPushButton::clicked, this, [] { FileOpenServiceFactory::instance().callFunc(QStringLiteral("backToHome")); });
    connect(noDevice_, &QPushButton::clicked, this, [] { url::urlLauncher().launch(QUrl(AppConfig::text("web.makerSite"))); });
}

}  // namespace iw::assistant
