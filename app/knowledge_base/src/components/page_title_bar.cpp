/*
 * Builds a fixed-height title bar with a back button, which closes the page, and a centred title.
 * The bar is created as a child of the page, but adding it to the page's layout is left to the
 * caller.
 */
#include "knowledge_base/components/page_title_bar.h"

#include "lib_base/routing/page_navigation.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QToolButton>

namespace iw::knowledge_base {

QWidget* pageTitleBar(QWidget* page, const QString& title) {
    auto* bar = new QWidget(page);
    bar->setFixedHeight(kPageTitleBarHeight);
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(8, 0, 16, 0);
    auto* back = new QToolButton(bar);
    back->setObjectName(QStringLiteral("backButton"));
    back->setIcon(QIcon(QStringLiteral(":/lib_base/assets/images/arrow_back.svg")));
    back->setIconSize(QSize(20, 20));
    back->setAutoRaise(true);
    // With the page as context object the connection ends when the page is destroyed, so the
    // captured pointer is not used after that.
    QObject::connect(back, &QToolButton::clicked, page, [page] { routing::closePage(page); });
    auto* label = new QLabel(title, bar);
    label->setObjectName(QStringLiteral("title"));
    QFont font = label->font();
    font.setPixelSize(16);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(back);
    layout->addWidget(label, 1);
    layout->addSpacing(back->sizeHint().width());  // keeps the title centred on the page
    return bar;
}

}  // namespace iw::knowledge_base
