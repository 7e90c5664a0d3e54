/*
 * Assembles the About page and ties it to its controller, which is shared through the dependency
 * registry for as long as the page lives. The version label follows the controller's signal, and
 * the tiles start the update check or open the two legal texts. The logo doubles as a way to the
 * log report page.
 */
#include "assistant/ui/page/about/about_page.h"

#include "assistant/common/constants.h"
#include "assistant/ui/base_page_widget.h"
#include "assistant/ui/divided_block.h"
#include "assistant/ui/logo_widget.h"
#include "assistant/ui/page/about/about_logic.h"
#include "assistant/ui/page/about/test_button.h"
#include "assistant/ui/page/agreement/user_agreement.h"
#include "assistant/ui/simple_tile.h"
#include "lib_base/dependency_registry.h"
#include "lib_base/guarded_context.h"
#include "lib_base/routing/page_navigation.h"
#include "lib_base/translation.h"

#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>
#include <QVBoxLayout>

namespace iw::assistant {
namespace {

constexpr int kAssistantNavigator = 123;

}  // namespace

AboutPage::AboutPage(std::shared_ptr<AboutLogic> logic, QWidget* parent) : QWidget(parent) {
    // Uses the controller handed in, or makes one; the page goes on with what the registry
    // returns.
    logic_ = DependencyRegistry::instance().put(logic ? std::move(logic) : std::make_shared<AboutLogic>());

    auto* body = new QWidget();
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(16, 24, 16, 16);
    column->setSpacing(12);

    // At a ratio of 2 this is 140 × 140 pixels, shown as 70 × 70 once the ratio is set.
    QPixmap drawn(70 * devicePixelRatio(), 70 * devicePixelRatio());
    drawn.fill(Qt::transparent);
    {
        // The inner block ends the painter before the pixmap is changed and copied into the label.
        QPainter painter(&drawn);
        QSvgRenderer(kLogoFile).render(&painter);
    }
    drawn.setDevicePixelRatio(devicePixelRatio());
    auto* picture = new QLabel();
    picture->setPixmap(drawn);
    picture->setFixedSize(70, 70);
    logo_ = new TestButton(picture, [] { routing::pushRoute(kAssistantNavigator, QStringLiteral("/logReport")); });
    logo_->setFixedSize(70, 70);
    column->addWidget(logo_, 0, Qt::AlignHCenter);

    version_ = new QLabel();
    version_->setAlignment(Qt::AlignCenter);
    column->addWidget(version_);
    const auto showVersion = [this](const QString& version) {
        version_->setText(iw::trArgs(QStringLiteral("assistant_about_version_name"), {version}));
    };
    connect(logic_.get(), &AboutLogic::versionChanged, this, showVersion);

    check_ = new SimpleTile(SimpleTileFields{.title = iw::tr(QStringLiteral("assistant_settings_label_version_check")),
                                             .onTap = [logic = logic_] { startDetached(logic->checkVersion()); },
                                             .arrow = true});
    auto* agreement = new SimpleTile(SimpleTileFields{.title = iw::tr(QStringLiteral("assistant_about_button_agreement")),
                                                      .onTap = [] { openUserAgreementPage(userAgreeUrl()); },
                                                      .arrow = true});
    auto* privacy = new SimpleTile(SimpleTileFields{.title = iw::tr(QStringLiteral("assistant_about_button_privacy")),
                                                    .onTap = [] { openUserAgreementPage(privacyPolicyUrl()); },
                                                    .arrow = true});
    column->addWidget(dividedBlock({check_, agreement, privacy}));
    column->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new BasePageWidget(iw::tr(QStringLiteral("assistant_settings_label_about_app")), body));
    // Runs after the connection above, so the signal it causes already reaches the label.
    logic_->onReady();
    showVersion(logic_->version());
}

// Takes the controller out of the registry, so that a page opened later registers its own.
AboutPage::~AboutPage() { DependencyRegistry::instance().remove<AboutLogic>({}, RemoveMode::force); }

}  // namespace iw::assistant
