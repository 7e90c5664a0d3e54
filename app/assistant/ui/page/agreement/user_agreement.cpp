/*
 * Builds the agreement line from one check box and one rich-text label with two links, and opens
 * web addresses through a function that first checks their scheme. A click on a link arrives as
 * linkActivated with the link's name, which the handler turns into an address for
 * openUserAgreementPage. The check box holds the value itself: its toggles go out through
 * changed(), while setValue() writes it silently.
 */
#include "assistant/ui/page/agreement/user_agreement.h"

#include "assistant/common/constants.h"
#include "lib_base/alog.h"
#include "lib_base/translation.h"
#include "lib_base/ui/ui_theme.h"
#include "url_launcher/url_launcher.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QUrl>

namespace iw::assistant {
namespace {

// These names serve as href values inside the label and are not addresses. The click handler
// compares with kAgreementLink only, so any other target opens the privacy policy.
const QString kAgreementLink = QStringLiteral("agreement");
const QString kPrivacyLink = QStringLiteral("privacy");

// The translated text is escaped because the label renders HTML; target is inserted as it is and
// must need no escaping, like the two names above. Passing all three values to one arg() call
// keeps a "%1" inside a translation from being replaced.
QString link(const QString& target, const QString& key) {
    return QStringLiteral("<a href=\"%1\" style=\"color: %2; text-decoration: none;\">%3</a>")
        .arg(target, ui::uiTheme().primary.name(), iw::tr(key).toHtmlEscaped());
}

}  // namespace

void openUserAgreementPage(const QString& address) {
    // Strict parsing rejects malformed text instead of repairing it. A relative address such as
    // "terms.html" can parse, but its scheme is empty, so the next test refuses it.
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http"))) {
        ALog(QStringLiteral("agreement address refused: ") + address, ALogMode::warning);
        return;
    }
    url::urlLauncher().launch(url);
}

UserAgreement::UserAgreement(QWidget* parent) : QWidget(parent), tick_(new QCheckBox()), text_(new QLabel()) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    tick_->setObjectName(QStringLiteral("agreementTick"));
    tick_->setFixedSize(30, 20);
    row->addWidget(tick_, 0, Qt::AlignTop);
    text_->setWordWrap(true);
    text_->setTextFormat(Qt::RichText);
    text_->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    text_->setFocusPolicy(Qt::NoFocus);
    text_->setText(iw::trArgs(QStringLiteral("assistant_user_agreement_content"), {QStringLiteral("Inkwarden Tandro")}).toHtmlEscaped() +
                   QLatin1Char(' ') + link(kAgreementLink, QStringLiteral("assistant_user_agreement_agreement")) + QLatin1Char(' ') +
                   iw::tr(QStringLiteral("assistant_user_agreement_and")).toHtmlEscaped() + QLatin1Char(' ') +
                   link(kPrivacyLink, QStringLiteral("assistant_user_agreement_privacy")));
    row->addWidget(text_, 1);
    connect(tick_, &QCheckBox::toggled, this, &UserAgreement::changed);
    connect(text_, &QLabel::linkActivated, this,
            [](const QString& target) { openUserAgreementPage(target == kAgreementLink ? userAgreeUrl() : privacyPolicyUrl()); });
}

bool UserAgreement::value() const { return tick_->isChecked(); }

void UserAgreement::setValue(bool value) {
    if (value == tick_->isChecked()) return;
    // Without the blocker, setChecked would emit toggled and so changed(), and a page that answers
    // changed() by calling setValue() would hear its own write as a user's change.
    QSignalBlocker quiet(tick_);
    tick_->setChecked(value);
}

}  // namespace iw::assistant
