#include "assistant/ui/page/small/responsive_home_page.h"

#include "assistant/ui/widget/asset_icon.h"
#include "lib_base/dependency_registry.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QStyle>
#include <QVBoxLayout>

namespace iw::assistant {

MenuWidget::MenuWidget(QWidget* parent) : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(10);
    // Account, accessibility, snowflake and alarm clock, drawn by the style's standard icons.
    const QStyle::StandardPixmap icons[] = {QStyle::SP_DirHomeIcon, QStyle::SP_MessageBoxInformation, QStyle::SP_BrowserReload,
                                            QStyle::SP_MessageBoxWarning};
    for (const QStyle::StandardPixmap icon : icons) {
        auto* label = new QLabel();
        label->setPixmap(style()->standardIcon(icon).pixmap(20, 20));
        label->setFixedSize(20, 20);
        column->addWidget(label);
    }
    column->addStretch(1);
}

BodyWidget::BodyWidget(QWidget* parent) : QWidget(parent) {
    // The row length follows the width, so the grid asks for no width of its own.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    grid_ = new QGridLayout(this);
    grid_->setContentsMargins(kInset, kInset, kInset, kInset);
    grid_->setSpacing(kGap);
    const int cellHeight = static_cast<int>(kCellWidth / 1.37);
    for (int i = 0; i < kCellCount; ++i) {
        auto* cell = new QWidget();
        cell->setObjectName(QStringLiteral("cell"));
        cell->setFixedSize(kCellWidth, cellHeight);
        cell->setAttribute(Qt::WA_StyledBackground);
        cell->setStyleSheet(QStringLiteral("#cell { background: #F7F7F7; border-radius: 4px; }"));
        auto* column = new QVBoxLayout(cell);
        column->addStretch(1);
        auto* icon = new QLabel();
        icon->setPixmap(assetIcon(QStringLiteral("assets/images/ic_file_default.webp")).pixmap(40, 40));
        column->addWidget(icon, 0, Qt::AlignHCenter);
        column->addWidget(new QLabel(QStringLiteral("filename")), 0, Qt::AlignHCenter);
        column->addStretch(1);
        cells_ << cell;
    }
    arrange();
}

void BodyWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    arrange();
}

void BodyWidget::arrange() {
    const int room = std::max(0, width() - 2 * kInset + kGap);
    const int columns = std::max(1, room / (kCellWidth + kGap));
    if (columns == columns_) return;
    columns_ = columns;
    for (QWidget* cell : cells_) grid_->removeWidget(cell);
    for (int i = 0; i < cells_.size(); ++i) grid_->addWidget(cells_[i], i / columns, i % columns, Qt::AlignCenter);
    grid_->setRowStretch(grid_->rowCount(), 1);
}

ResponsiveHomePage::ResponsiveHomePage(QWidget* parent) : QWidget(parent) {
    DependencyRegistry::instance().put(std::make_shared<ResponsiveHomeLogic>());
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    menuColumn_ = new QWidget();
    menuColumn_->setFixedWidth(40);
    menuColumn_->setAttribute(Qt::WA_StyledBackground);
    menuColumn_->setStyleSheet(QStringLiteral("background: #9E9E9E;"));
    auto* menuLayout = new QVBoxLayout(menuColumn_);
    menuLayout->setContentsMargins(0, 0, 0, 0);
    menuLayout->addWidget(new MenuWidget());
    row->addWidget(menuColumn_);
    body_ = new BodyWidget();
    body_->setAttribute(Qt::WA_StyledBackground);
    body_->setStyleSheet(QStringLiteral("iw--assistant--BodyWidget { background: #EEEEEE; }"));
    row->addWidget(body_, 1);
}

ResponsiveHomePage::~ResponsiveHomePage() { DependencyRegistry::instance().remove<ResponsiveHomeLogic>({}, RemoveMode::force); }

void ResponsiveHomePage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const QWidget* window = this->window();
    menuColumn_->setVisible(window->width() >= kMenuMinimumWidth);
}

}  // namespace iw::assistant
