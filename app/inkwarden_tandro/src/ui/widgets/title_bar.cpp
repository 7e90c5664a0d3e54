/*
 * Lays out a back button and a title, and leaves navigation to the navigator found from the widget
 * itself, looked up again at each click and each show.
 */
#include "ui/widgets/title_bar.h"

#include "navigation/navigator.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QToolButton>

namespace iw::shell {

TitleBar::TitleBar(const QString& title, QWidget* parent)
    : QWidget(parent), title_(new QLabel(title, this)), back_(new QToolButton(this)) {
    setFixedHeight(kHeight);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 0, 16, 0);
    back_->setObjectName(QStringLiteral("backButton"));
    back_->setIcon(QIcon(QStringLiteral(":/lib_base/assets/images/arrow_back.svg")));
    back_->setIconSize(QSize(20, 20));
    back_->setAutoRaise(true);
    // An explicit hide keeps Qt from showing the button along with its parent; showEvent decides
    // later.
    back_->hide();
    connect(back_, &QToolButton::clicked, this, [this] {
        if (Navigator* navigator = Navigator::of(this)) navigator->back();
    });
    QFont font = title_->font();
    font.setPixelSize(16);
    font.setBold(false);
    title_->setFont(font);
    layout->addWidget(back_);
    layout->addWidget(title_, 1);
}

QString TitleBar::title() const { return title_->text(); }

void TitleBar::showEvent(QShowEvent* event) {
    const Navigator* navigator = Navigator::of(this);
    // Asked at each show because the history may have changed since; without a navigator the
    // button stays hidden.
    back_->setVisible(navigator && navigator->canPop());
    QWidget::showEvent(event);
}

}  // namespace iw::shell
