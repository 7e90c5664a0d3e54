/*
 * Asks for consent in a dialog and, from the answer, either lets start-up go on or ends the
 * process. Building the page registers the logic object, whose onReady starts a detached coroutine
 * that shows the dialog and awaits an optional bool. The confirm callback stores the consent and
 * replaces the routes, while the awaited result decides between analytics and exit. Both of those
 * end actions come from one replaceable set of services, looked up when the answer arrives.
 */
#include "ui/init_agreement/init_agreement.h"

#include "app/light_theme.h"
#include "assistant/common/agreement_urls.h"
#include "lib_base/guarded_context.h"
#include "lib_base/settings_service.h"
#include "lib_base/translation.h"
#include "lib_base/ui/message_dialog.h"
#include "navigation/navigator.h"
#include "navigation/navigator_ids.h"
#include "url_launcher/url_launcher.h"

#include <QCoreApplication>
#include <QLabel>

namespace iw::shell {
namespace {

// Built on first use and returned by reference, so setServices replaces it in place. The default
// exit only tells Qt's event loop to leave with the code and then returns to its caller.
AgreementServices& services() {
    static AgreementServices installed{[](int code) { QCoreApplication::exit(code); }, [] {}};
    return installed;
}

QString link(const QString& href, const QString& key) {
    // The three-argument arg() fills its places in one pass. With chained calls, a sequence such
    // as %20 inside the address would be taken for a placeholder.
    return QStringLiteral("<a href=\"%1\" style=\"color:%2;text-decoration:none\">%3</a>")
        .arg(href.toHtmlEscaped(), lightTheme().secondary.name(), iw::tr(key).toHtmlEscaped());
}

// Escaping must come before the line breaks are put in, or the break tags would be shown as text.
// "a<b", a newline and "c" become "a&lt;b<br>c".
QString paragraphs(const QString& text) { return text.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>")); }

QLabel* agreementText() {
    auto* text = new QLabel;
    text->setObjectName(QStringLiteral("agreementText"));
    text->setWordWrap(true);
    text->setTextFormat(Qt::RichText);
    text->setFont(lightTheme().font(14));
    text->setStyleSheet(QStringLiteral("background: transparent"));
    text->setText(paragraphs(iw::tr(QStringLiteral("tandro_policy_text_part1"))) +
                  link(assistant::userAgreeUrl(), QStringLiteral("assistant_user_agreement_agreement")) + QLatin1Char(' ') +
                  paragraphs(iw::tr(QStringLiteral("assistant_user_agreement_and"))) + QLatin1Char(' ') +
                  link(assistant::privacyPolicyUrl(), QStringLiteral("assistant_user_agreement_privacy")) +
                  paragraphs(iw::tr(QStringLiteral("tandro_policy_text_part2"))));
    // QLabel emits this signal because it does not open external links itself by default.
    QObject::connect(text, &QLabel::linkActivated, text, [](const QString& href) { url::urlLauncher().launch(QUrl(href)); });
    return text;
}

}  // namespace

void InitAgreementLogic::setServices(AgreementServices replacement) { services() = std::move(replacement); }

void InitAgreementLogic::onReady() { startDetached(showAgreement()); }

QCoro::Task<> InitAgreementLogic::showAgreement() {
    // Without the main navigator the coroutine ends here: no dialog, no analytics start and no
    // exit.
    Navigator* navigator = Navigator::withId(kMainNavigatorId);
    if (!navigator) co_return;
    ui::MessageDialogOptions options;
    options.title = iw::tr(QStringLiteral("tandro_policy_title"));
    options.cancelText = iw::tr(QStringLiteral("tandro_policy_disagree"));
    options.confirmText = iw::tr(QStringLiteral("tandro_policy_agree"));
    options.onConfirm = [] {
        auto& registry = DependencyRegistry::instance();
        if (registry.isRegistered<SettingsService>()) registry.find<SettingsService>()->setPolicyAgree();
        // The navigator is looked up again because this runs later, when the one found above may
        // be gone. The predicate refuses every route, so none is kept under home.
        if (Navigator* main = Navigator::withId(kMainNavigatorId))
            main->pushAndRemoveUntil(QStringLiteral("/"), [](const QString&) { return false; });
    };
    QCoro::Task<std::optional<bool>> shown = navigator->showDialog(ui::messageDialog(agreementText(), options), ui::Dismissible::No);
    const std::optional<bool> agreed = co_await std::move(shown);
    // An empty optional does not equal true, so a dialog closed without an answer takes the same
    // branch as a refusal.
    if (agreed == true) {
        services().initAnalytics();
    } else {
        services().exitProcess(0);
    }
}

InitAgreementPage::InitAgreementPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("initAgreementPage"));
    DependencyRegistry::instance().put(std::make_shared<InitAgreementLogic>());
}

}  // namespace iw::shell
