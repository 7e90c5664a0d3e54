/*
 * Stacks an optional title bar over one label that fills the remaining height.
 */
#include "ui/widgets/message_page.h"

#include "ui/widgets/title_bar.h"

#include <QVBoxLayout>

namespace iw::shell {

MessagePage::MessagePage(std::optional<QString> title, const QString& message, QWidget* parent)
    : QWidget(parent), message_(new QLabel(message, this)) {
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Only an absent title leaves the bar out; an empty string would still add one.
    if (title) layout->addWidget(new TitleBar(*title, this));
    message_->setAlignment(Qt::AlignCenter);
    message_->setObjectName(QStringLiteral("message"));
    layout->addWidget(message_, 1);
}

}  // namespace iw::shell
