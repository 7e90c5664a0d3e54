/*
 * Reads the agreement address once, shows it as a link inside the assistant page frame, and passes
 * it to openUserAgreementPage both at the end of the constructor and when the link is clicked.
 */
#include "assistant/ui/page/agreement/user_agreement_page.h"

#include "assistant/common/constants.h"
#include "assistant/ui/base_page_widget.h"
#include "assistant/ui/page/agreement/user_agreement.h"
#include "lib_base/translation.h"

#include <QLabel>
#include <QVBoxLayout>

namespace iw::assistant {

UserAgreementPage::UserAgreementPage(QWidget* parent) : QWidget(parent), address_(new QLabel()) {
    const QString url = userAgreeUrl();
    address_->setTextFormat(Qt::RichText);
    address_->setWordWrap(true);
    address_->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    // arg() fills both %1 places, so the target and the visible text are the same address;
    // escaping keeps a quote or & in it from breaking the markup.
    address_->setText(QStringLiteral("<a href=\"%1\">%1</a>").arg(url.toHtmlEscaped()));
    connect(address_, &QLabel::linkActivated, this, [](const QString& link) { openUserAgreementPage(link); });
    auto* body = new QWidget();
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(16, 16, 16, 16);
    column->addWidget(address_);
    column->addStretch(1);
    auto* frame = new BasePageWidget(iw::tr(QStringLiteral("assistant_user_agreement_agreement")), body, BasePageWidget::TitleAlignment::centre);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame);
    // A refused address is only logged, and the page still shows it.
    openUserAgreementPage(url);
}

}  // namespace iw::assistant
