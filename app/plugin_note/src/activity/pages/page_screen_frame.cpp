/*
 * Provides the frame of a page overview: a title bar with a back button above a vertically
 * scrolling grid of pages. Scrolling, a changed scroll range and resizing all end in
 * buildVisible(), which tells the grid which band of its height is on screen. Derived views use
 * the offset methods and toGrid() to work in the grid's coordinates.
 */
#include "plugin_note/activity/pages/page_screen_frame.h"

#include "activity/pages/icon_button.h"

#include "lib_base/translation.h"
#include "lib_base/ui/ui_theme.h"

#include <QLabel>
#include <QScrollBar>

namespace iw::plugin_note {

PageScreenFrame::PageScreenFrame(std::shared_ptr<note::PageList> list, std::function<void()> back, QWidget* parent)
    : QWidget(parent), bar_(new QWidget(this)), scroll_(new QScrollArea(this)), grid_(new PageGrid(std::move(list))) {
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(0xF1, 0xF1, 0xF1));
    setPalette(palette);
    QToolButton* backButton = iconButton(QStringLiteral("ic_arrow_left"), QSize(48, 48), QSize(24, 24), std::move(back));
    backButton->setParent(bar_);
    auto* title = new QLabel(iw::tr(QStringLiteral("txt_overview")), bar_);
    title->setObjectName(QStringLiteral("pageScreenTitle"));
    title->setAlignment(Qt::AlignCenter);
    QFont font = ui::uiTheme().bodyMedium;
    font.setPixelSize(18);
    title->setFont(font);
    // The width stays 0 until the first resize event sets the real one.
    title->setGeometry(48, 0, 0, barHeight);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->viewport()->setAutoFillBackground(false);
    grid_->setAutoFillBackground(false);
    scroll_->setWidget(grid_);
    connect(scroll_->verticalScrollBar(), &QScrollBar::valueChanged, this, &PageScreenFrame::buildVisible);
    // The range changes when the grid grows or shrinks, which can happen without a move of the
    // scroll bar.
    connect(scroll_->verticalScrollBar(), &QScrollBar::rangeChanged, this, &PageScreenFrame::buildVisible);
}

int PageScreenFrame::scrollOffset() const { return scroll_->verticalScrollBar()->value(); }
int PageScreenFrame::maxScrollOffset() const { return scroll_->verticalScrollBar()->maximum(); }
void PageScreenFrame::setScrollOffset(int offset) { scroll_->verticalScrollBar()->setValue(offset); }

// The grid moves inside the viewport, so the result includes the scroll offset: at offset 200, a
// point 30 pixels below the bar gives y 230.
QPoint PageScreenFrame::toGrid(QPointF position) const { return grid_->mapFrom(this, position.toPoint()); }

void PageScreenFrame::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    bar_->setGeometry(0, 0, width(), barHeight);
    // Leaves 48 pixels on both sides, the left ones for the back button, so the text is centred in
    // the whole bar. At width 800 the title is 704 wide.
    if (auto* title = bar_->findChild<QLabel*>(QStringLiteral("pageScreenTitle")))
        title->setGeometry(48, 0, std::max(0, width() - 96), barHeight);
    scroll_->setGeometry(0, barHeight, width(), std::max(0, height() - barHeight));
    buildVisible();
}

void PageScreenFrame::buildVisible() {
    // Passes the top edge and height of the visible band, in grid pixels.
    grid_->setVisibleBand(scrollOffset(), scroll_->viewport()->height());
}

}  // namespace iw::plugin_note
