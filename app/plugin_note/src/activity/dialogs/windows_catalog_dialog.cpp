#include "plugin_note/activity/dialogs/windows_catalog_dialog.h"

#include "plugin_note/activity/controllers/catalog_controllers.h"
#include "plugin_note/activity/fragments/five_star_fragment.h"
#include "plugin_note/activity/fragments/keyword_fragment.h"
#include "plugin_note/activity/fragments/title_fragment.h"

#include "lib_base/ui/tab_indicator.h"

#include <QGraphicsDropShadowEffect>
#include <QMouseEvent>
#include <QPainter>
#include <QStackedWidget>
#include <QSvgRenderer>
#include <QVBoxLayout>

namespace iw::plugin_note {
namespace {

const char* const tabIcons[] = {"ic_title", "ic_keyword", "ic_five_star"};
constexpr int iconSize = 24;

}  // namespace

CatalogTabBar::CatalogTabBar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("CatalogTabBar"));
    setFixedHeight(cell);
    setCursor(Qt::PointingHandCursor);
}

void CatalogTabBar::setCurrentIndex(int index) {
    if (index == current_ || index < 0 || index >= int(std::size(tabIcons))) return;
    current_ = index;
    update();
    emit currentChanged(index);
}

void CatalogTabBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < int(std::size(tabIcons)); ++i) {
        QSvgRenderer icon(QStringLiteral(":/plugin_note/assets/icons/%1.svg").arg(QLatin1String(tabIcons[i])));
        const QRect box = cellRect(i);
        icon.render(&painter, QRectF(box.center().x() + 1 - iconSize / 2.0, box.center().y() + 1 - iconSize / 2.0, iconSize, iconSize));
    }
    painter.fillRect(QRect(0, height() - 1, width(), 1), QColor(0xE0, 0xE0, 0xE0));
    const QRect selected = cellRect(current_);
    ui::TabIndicator::catalog().createBoxPainter({})->paint(painter, selected.topLeft(),
                                                            {QSizeF(selected.size()), layoutDirection()});
}

void CatalogTabBar::mouseReleaseEvent(QMouseEvent* event) {
    for (int i = 0; i < int(std::size(tabIcons)); ++i)
        if (cellRect(i).contains(event->position().toPoint())) setCurrentIndex(i);
}

WindowsCatalogDialog::WindowsCatalogDialog(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("WindowsCatalogDialog"));
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(12);
    shadow->setOffset(-2, 0);
    shadow->setColor(QColor(0, 0, 0, 60));
    setGraphicsEffect(shadow);

    const std::shared_ptr<TitleController> titleController = TitleController::get();
    const std::shared_ptr<KeywordController> keywordController = KeywordController::get();
    const std::shared_ptr<FiveStarController> fiveStarController = FiveStarController::get();
    titleController->reloadIfFailed();
    keywordController->reloadIfFailed();
    fiveStarController->reloadIfFailed();

    tabBar_ = new CatalogTabBar(this);
    tabs_ = new QStackedWidget(this);
    titles_ = new TitleFragment(titleController, tabs_);
    keywords_ = new KeywordFragment(keywordController, tabs_);
    fiveStars_ = new FiveStarFragment(fiveStarController, tabs_);
    tabs_->addWidget(titles_);
    tabs_->addWidget(keywords_);
    tabs_->addWidget(fiveStars_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(tabBar_);
    layout->addWidget(tabs_, 1);
    connect(tabBar_, &CatalogTabBar::currentChanged, tabs_, &QStackedWidget::setCurrentIndex);
}

void WindowsCatalogDialog::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
}

void WindowsCatalogDialog::selectTab(int index) { tabBar_->setCurrentIndex(index); }

int WindowsCatalogDialog::currentTab() const { return tabs_->currentIndex(); }

}  // namespace iw::plugin_note
