/*
 * Shows one rendered page of a document under a title bar, with a page bar laid over its lower
 * right, and turns keys, wheel steps and taps into calls on the PagedReaderLogic. The logic holds
 * the state: input goes into it, its signals come back, and showState() and layOut() then refresh
 * the widgets from its getters. ReaderPageBox paints the page image with the mark image over it. A
 * change of size goes to wrapSize() before layOut(), because layOut() reads the display size back
 * from the logic.
 */
#include "document/doc/reader/paged_reader_page.h"

#include "document/doc/reader/paged_reader_logic.h"
#include "document/doc/reader/reader_page_bar.h"

#include "lib_base/guarded_context.h"
#include "lib_base/ui/page_back_button.h"
#include "lib_base/routing/page_navigation.h"
#include "lib_base/translation.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QWheelEvent>

namespace iw::document {
namespace {

// The title keeps clear of the contents button at the bar's right.
constexpr int kBarButtonsWidth = 120;  // the back control and contents
// The bar sits 20 from the body's right and 1 from its bottom, 24 inside its place.
constexpr int kPageBarRight = 20 + 24;
constexpr int kPageBarBottom = 1 + 24;

QLabel* loadingLabel(QWidget* parent) {
    auto* label = new QLabel(iw::tr(QStringLiteral("document_loading")), parent);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("color: black; font-size: 16px;"));
    return label;
}

}  // namespace

// The first showPageState() is called by hand, as the logic may already hold an image when the box
// is made. A new page image can change the label and the opaque flag, while a new mark image
// affects neither and needs just a repaint.
ReaderPageBox::ReaderPageBox(PagedReaderLogic& logic, QWidget* parent)
    : QWidget(parent), logic_(logic), loadingText_(loadingLabel(this)) {
    setObjectName(QStringLiteral("readerPageBox"));
    showPageState();
    connect(&logic, &PagedReaderLogic::pageImageChanged, this, [this] {
        showPageState();
        update();
    });
    connect(&logic, &PagedReaderLogic::markImageChanged, this, qOverload<>(&QWidget::update));
}

void ReaderPageBox::showPageState() {
    const QImage& page = logic_.pageImage();
    loadingText_->setVisible(page.isNull());
    // An opaque page fills the whole box, so what lies under the box is not painted first.
    setAttribute(Qt::WA_OpaquePaintEvent, !page.isNull() && !page.hasAlphaChannel());
}

// The marks are drawn after the page and stretched to the same rectangle, so the two stay aligned
// at any box size. The loading label is in no layout and is fitted to the box here.
void ReaderPageBox::paintEvent(QPaintEvent*) {
    loadingText_->setGeometry(rect());
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!logic_.pageImage().isNull()) painter.drawImage(rect(), logic_.pageImage());
    if (!logic_.markImage().isNull()) painter.drawImage(rect(), logic_.markImage());
}

// The key actions capture a bare pointer to the logic, which stays valid because the page holds
// the shared pointer in logic_.
PagedReaderPage::PagedReaderPage(std::shared_ptr<PagedReaderLogic> logic, QString path, int lastPageCache,
                                 std::function<void(QWidget* context)> onCatalog,
                                 const std::function<ReaderPageBar*(QWidget* parent)>& makeBar, QWidget* parent)
    : QWidget(parent),
      logic_(std::move(logic)),
      path_(std::move(path)),
      actions_{DocController(QStringLiteral("prevPage"), [logic = logic_.get()] { logic->prevPage(); }),
               DocController(QStringLiteral("nextPage"), [logic = logic_.get()] { logic->nextPage(); })},
      bar_(new QWidget(this)),
      title_(new QLabel),
      body_(new QWidget(this)),
      countingText_(loadingLabel(body_)),
      box_(new ReaderPageBox(*logic_, body_)),
      pageBar_(makeBar(body_)) {
    setFocusPolicy(Qt::StrongFocus);
    logic_->setPath(path_);
    logic_->setLastPageCache(lastPageCache);

    bar_->setObjectName(QStringLiteral("readerTitleBar"));
    bar_->setAttribute(Qt::WA_StyledBackground);
    bar_->setStyleSheet(QStringLiteral("QWidget#readerTitleBar { background: white; }"));
    auto* row = new QHBoxLayout(bar_);
    row->setContentsMargins(8, 0, 8, 0);
    row->addWidget(new ui::PageBackButton(this));
    title_->setObjectName(QStringLiteral("readerTitle"));
    title_->setStyleSheet(QStringLiteral("color: black; font-size: 19px;"));
    row->addWidget(title_);
    row->addStretch(1);
    auto* contents = new QToolButton;
    contents->setObjectName(QStringLiteral("ic_toc"));
    contents->setIcon(QIcon(QStringLiteral(":/document/assets/icons/ic_toc.svg")));
    contents->setIconSize(QSize(20, 20));
    contents->setFixedSize(40, 40);
    contents->setAutoRaise(true);
    // Without focus of its own the button leaves the keyboard with the page, so page keys still
    // work after a click.
    contents->setFocusPolicy(Qt::NoFocus);
    contents->setCursor(Qt::PointingHandCursor);
    contents->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
    connect(contents, &QToolButton::clicked, this, [this, onCatalog = std::move(onCatalog)] {
        if (!logic_->isInert()) onCatalog(this);
    });
    contentsButton_ = contents;
    row->addWidget(contents);

    body_->setObjectName(QStringLiteral("readerBody"));
    body_->setAttribute(Qt::WA_StyledBackground);
    body_->setStyleSheet(QStringLiteral("QWidget#readerBody { background: #F2F2F2; }"));
    box_->installEventFilter(this);
    body_->installEventFilter(this);

    PagedReaderLogic* reader = logic_.get();
    connect(reader, &PagedReaderLogic::currentPageChanged, this, &PagedReaderPage::showState);
    connect(reader, &PagedReaderLogic::pageCountChanged, this, &PagedReaderPage::showState);
    connect(reader, &PagedReaderLogic::inertChanged, this, &PagedReaderPage::showState);
    // The first rendered page shapes the box: the box is sized again whenever the layout changes.
    connect(reader, &PagedReaderLogic::layoutChanged, this, [this] {
        logic_->wrapSize(QSizeF(size()));
        layOut();
    });
    connect(reader, &PagedReaderLogic::closeRequested, this, [this] { routing::closePage(this); });
    showState();
    setFocus();
}

PagedReaderPage::~PagedReaderPage() = default;

// The logic counts pages from 0 and the bar from 1: current page 4 is shown as 5. While the logic
// is inert the bar shows page 1 and the counting text replaces the box, which also stays hidden
// until there is a display height.
void PagedReaderPage::showState() {
    const bool inert = logic_->isInert();
    pageBar_->setPages(inert ? 1 : logic_->currentPage() + 1, logic_->pageCount());
    countingText_->setVisible(inert);
    box_->setVisible(!inert && logic_->displayHeight() > 0);
    layOut();
}

void PagedReaderPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    logic_->wrapSize(QSizeF(size()));
    layOut();
}

// Positions everything by hand from the current size. At a width of 1000 the title gets 880, and a
// box 600 wide starts at x = 200. A box wider than the body gets a negative x and is cut equally
// on both sides.
void PagedReaderPage::layOut() {
    const int width = this->width();
    bar_->setGeometry(0, 0, width, kTitleBarHeight);
    const int titleWidth = std::max(0, width - kBarButtonsWidth);
    title_->setFixedWidth(titleWidth);
    // Shortened from the path again each time, since the label's own text may already be cut and
    // could not grow back.
    title_->setText(title_->fontMetrics().elidedText(QFileInfo(path_).fileName(), Qt::ElideRight, titleWidth));
    body_->setGeometry(0, kTitleBarHeight, width, std::max(0, height() - kTitleBarHeight));
    countingText_->setGeometry(body_->rect());
    const int boxWidth = qRound(logic_->displayWidth());
    const int boxHeight = qRound(logic_->displayHeight());
    box_->setGeometry((body_->width() - boxWidth) / 2, 0, boxWidth, boxHeight);
    // Reported in device pixels: a box of 600 x 800 at a ratio of 1.5 gives 900 x 1200.
    logic_->setShownSize(QSize(boxWidth, boxHeight) * box_->devicePixelRatioF());
    // The bar takes its natural size first because the move counts back from its width and height.
    pageBar_->adjustSize();
    pageBar_->move(body_->width() - pageBar_->width() - kPageBarRight, body_->height() - pageBar_->height() - kPageBarBottom);
    pageBar_->raise();
}

void PagedReaderPage::keyPressEvent(QKeyEvent* event) {
    if (!actions_.handle(*event)) QWidget::keyPressEvent(event);
}

// One event turns one page whatever the size of its delta, so -120 and -15 both go forward. A
// delta of 0, as in sideways scrolling, turns none.
void PagedReaderPage::wheelEvent(QWheelEvent* event) {
    // Turned towards the user the wheel reports a negative delta.
    const int delta = event->angleDelta().y();
    if (delta < 0) logic_->nextPage();
    else if (delta > 0) logic_->prevPage();
    event->accept();
}

// Presses and releases on the watched widgets arrive here first and are passed on, not consumed. A
// press on either takes the keyboard focus back; a left release on the box becomes a tap, with its
// position relative to the box.
bool PagedReaderPage::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress && (watched == box_ || watched == body_)) setFocus(Qt::MouseFocusReason);
    if (watched == box_ && event->type() == QEvent::MouseButtonRelease && !logic_->isInert()) {
        const auto* release = static_cast<QMouseEvent*>(event);
        if (release->button() == Qt::LeftButton) startDetached(logic_->handleTapUp(release->position()));
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace iw::document
