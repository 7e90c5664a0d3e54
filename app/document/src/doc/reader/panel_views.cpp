/*
 * Builds the catalogue panels for the table of contents, the keywords and the annotations on a
 * shared base, PanelView. A panel listens to its controller and on a change rebuilds its rows from
 * scratch, or shows a status text when there is nothing to list. A tap on a row ends in
 * moveFrom(), which moves the reader through the PanelHost and may then close the catalogue. Pages
 * passed to moveFrom() count from 0, while keyword and annotation pages count from 1 and are
 * lowered by one on the way.
 */
#include "document/doc/reader/panel_views.h"

#include "document/doc/pdf/controller/pdf_mark_controllers.h"
#include "document/doc/widgets/lr_text.h"
#include "document/doc/widgets/measure_size.h"
#include "document/doc/widgets/text_icon_btn.h"

#include "lib_base/guarded_context.h"
#include "lib_base/translation.h"
#include "lib_base/ui/catalog_panel.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QIcon>
#include <QVBoxLayout>

namespace iw::document {
namespace {

constexpr int kBarHeight = 45;
constexpr int kChipSpace = 20;
constexpr int kChipMaxWidth = 130;
constexpr int kChipHeight = 30;
constexpr int kGroupWidth = 450;

// A widget that reports a left click released inside it.
class TapArea : public QWidget {
public:
    explicit TapArea(std::function<void()> onTap = {}, QWidget* parent = nullptr) : QWidget(parent), onTap_(std::move(onTap)) {
        setCursor(Qt::PointingHandCursor);
    }
    void setOnTap(std::function<void()> onTap) { onTap_ = std::move(onTap); }

protected:
    // A release outside the rectangle does nothing, so a press can be abandoned by dragging away.
    // The event is not ignored, so it stops at the innermost area: a tap on a chip does not also
    // run the tap of the group around it.
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onTap_) onTap_();
    }

private:
    std::function<void()> onTap_;
};

// Chips in rows of at most the width, 20 apart both ways.
class ChipWrap : public QWidget {
public:
    explicit ChipWrap(QWidget* parent) : QWidget(parent) {}
    // The chip becomes a child of the wrap but gets no position yet; resizeEvent() places it.
    void add(QWidget* chip) {
        chip->setParent(this);
        chips_.append(chip);
    }
    QSize sizeHint() const override { return {kGroupWidth, place(false)}; }
    int heightForWidth(int) const override { return place(false); }
    bool hasHeightForWidth() const override { return true; }

protected:
    void resizeEvent(QResizeEvent*) override { place(true); }

private:
    // One walk serves both measuring and placing, so the reported height matches the real rows.
    // The usable width is held between 130 and 450. At 450, three chips 130 wide start at 0, 150
    // and 300; a fourth would end at 580, so it goes to x = 0, y = 50 and the height becomes 80.
    // The x > 0 test keeps a chip that is too wide from leaving an empty row before it. No chips
    // give a height of 0.
    int place(bool move) const {
        const int width = std::min(kGroupWidth, std::max(this->width(), kChipMaxWidth));
        int x = 0;
        int y = 0;
        for (QWidget* chip : chips_) {
            const QSize size = chip->sizeHint();
            if (x > 0 && x + size.width() > width) {
                x = 0;
                y += kChipHeight + kChipSpace;
            }
            if (move) chip->setGeometry(x, y, size.width(), kChipHeight);
            x += size.width() + kChipSpace;
        }
        return chips_.isEmpty() ? 0 : y + kChipHeight;
    }
    QList<QWidget*> chips_;
};

QLabel* barText(const QString& key) {
    auto* label = new QLabel(iw::tr(key));
    label->setStyleSheet(QStringLiteral("font-size: 18px; color: black;"));
    return label;
}

QWidget* separator() {
    auto* line = new QWidget;
    line->setFixedHeight(1);
    line->setAttribute(Qt::WA_StyledBackground);
    line->setStyleSheet(QStringLiteral("background: #E0E0E0;"));
    return line;
}

QWidget* topBar(QWidget* parent) {
    auto* bar = new QWidget(parent);
    bar->setFixedHeight(kBarHeight);
    bar->setObjectName(QStringLiteral("panelTopBar"));
    bar->setAttribute(Qt::WA_StyledBackground);
    // The selector names the bar, so the border is not inherited by the labels and buttons placed
    // in it.
    bar->setStyleSheet(QStringLiteral("QWidget#panelTopBar { border-bottom: 1px solid #E0E0E0; }"));
    return bar;
}

// The thumbnail of a mark page: the picture fitted whole in a box with a black border 2 wide, the
// page's caption at its lower right.
class Thumbnail : public TapArea {
public:
    Thumbnail(QString picture, int page, QSizeF size, std::function<void()> onTap)
        : TapArea(std::move(onTap)), picture_(std::move(picture)), page_(page) {
        // The 4 extra pixels are the border, 2 on each side: a picture area of 100 x 140 makes a
        // widget of 104 x 144.
        setFixedSize(qRound(size.width()) + 4, qRound(size.height()) + 4);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        // The file is read at each paint, so a picture replaced on disk appears with the next
        // repaint. If it cannot be read, the white box, border and caption are still drawn.
        const QImage image(picture_);
        const QRect inner = rect().adjusted(2, 2, -2, -2);
        if (!image.isNull()) {
            // An image of 200 x 100 in an area of 100 x 140 becomes 100 x 50 and is centred,
            // leaving white above and below.
            QSize fitted = image.size().scaled(inner.size(), Qt::KeepAspectRatio);
            painter.drawImage(QRect(inner.center() - QPoint(fitted.width() / 2, fitted.height() / 2), fitted), image);
        }
        painter.setPen(QPen(Qt::black, 2));
        // A pen 2 wide is centred on its line, so the rectangle is drawn 1 inside the edge to keep
        // the border whole.
        painter.drawRect(rect().adjusted(1, 1, -1, -1));
        QFont font = painter.font();
        font.setPixelSize(18);
        painter.setFont(font);
        painter.drawText(inner.adjusted(0, 0, -8, -10), Qt::AlignRight | Qt::AlignBottom,
                         iw::tr(QStringLiteral("document_page_num")) + QLatin1Char(' ') + QString::number(page_));
    }

private:
    QString picture_;
    int page_;
};

}  // namespace

// The status text and the scroll area share the same space, and showStatus() and clearRows()
// switch between them. Subclasses insert their bar above both.
PanelView::PanelView(std::shared_ptr<PanelHost> host, QWidget* parent)
    : QWidget(parent),
      host_(std::move(host)),
      top_(new QVBoxLayout(this)),
      status_(new QLabel(this)),
      scroll_(new QScrollArea(this)),
      content_(new QWidget),
      column_(new QVBoxLayout(content_)) {
    top_->setContentsMargins(0, 0, 0, 0);
    top_->setSpacing(0);
    status_->setObjectName(QStringLiteral("panelStatus"));
    status_->setAlignment(Qt::AlignCenter);
    status_->setStyleSheet(QStringLiteral("color: #868686; font-size: 16px;"));
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: white; }"));
    scroll_->setWidget(content_);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    // The stretch stays last in the column and pushes the rows to the top. addRow() relies on this
    // when it inserts at count() - 1.
    column_->addStretch(1);
    top_->addWidget(status_, 1);
    top_->addWidget(scroll_, 1);
}

// Loading takes precedence over the empty text. Existing rows are hidden with the scroll area, not
// removed; the next clearRows() drops them.
void PanelView::showStatus(bool loading, const QString& emptyKey) {
    status_->setText(iw::tr(loading ? QStringLiteral("document_loading") : emptyKey));
    status_->show();
    scroll_->hide();
}

// Rows are deleted later, not at once, because a rebuild can be set off from the tap handler of
// one of them, which is then still running. They leave the layout immediately, so new rows do not
// queue behind them.
void PanelView::clearRows() {
    for (QWidget* row : std::as_const(rows_)) row->deleteLater();
    for (QWidget* row : std::as_const(rows_)) column_->removeWidget(row);
    rows_.clear();
    status_->hide();
    scroll_->show();
}

void PanelView::addRow(QWidget* row) {
    if (!rows_.isEmpty()) {
        QWidget* line = separator();
        column_->insertWidget(column_->count() - 1, line);
        // Separators are kept in the same list so that clearRows() removes them too: three rows
        // make five entries.
        rows_.append(line);
    }
    column_->insertWidget(column_->count() - 1, row);
    rows_.append(row);
}

// Takes a page counted from 0. For the PDF reader the jumping flag blocks a second tap while a
// move is under way; it is set before the task starts, so two quick taps cannot both pass the
// test.
void PanelView::moveFrom(int page, bool close) {
    const std::shared_ptr<PanelHost> host = host_;
    const bool pdf = host->kind() == ReaderKind::pdf;
    if (pdf && host->isJumping()) return;
    if (pdf) host->setIsJumping(true);
    // The rows are rebuilt when the move changes the reader's page: the panel, not the tapped
    // row, tells whether the catalogue is still on screen.
    startDetached([](std::shared_ptr<PanelHost> host, QPointer<QWidget> panel, int page, bool close) -> QCoro::Task<> {
        // The panel may be destroyed while the load is awaited, so it is held by a QPointer and
        // tested before use. The task gets its values as parameters, which live in the coroutine
        // frame, whereas captures would be gone with the temporary lambda after the first
        // suspension.
        co_await host->moveTo(page);
        ui::CatalogOverlay* overlay = panel && panel->isVisible() ? ui::CatalogOverlay::of(panel) : nullptr;
        if (close && overlay && !overlay->isClosed()) {
            // This branch leaves the jumping flag as it is and hands over to the host. If the
            // catalogue stays open or has already gone, the flag is cleared below.
            host->closeCatalogue(overlay);
        } else {
            host->setIsJumping(false);
        }
    }(host, QPointer<QWidget>(this), page, close));
}

TocFragment::TocFragment(std::shared_ptr<PanelHost> host, std::shared_ptr<MarkTocController> controller, QWidget* parent)
    : PanelView(std::move(host), parent), controller_(std::move(controller)) {
    setObjectName(QStringLiteral("TocFragment"));
    connect(controller_.get(), &BaseController::changed, this, &TocFragment::rebuild);
    // Scrolling and following the current page apply just to the PDF controller; with any other
    // the cast gives null and the list stays where it is.
    if (auto* pdfToc = dynamic_cast<PDFMarkTocController*>(controller_.get())) {
        connect(pdfToc, &PDFMarkTocController::scrollRequested, this, [this](double offset) {
            auto* animation = new QPropertyAnimation(list()->verticalScrollBar(), "value", this);
            animation->setDuration(PDFMarkTocController::kScrollMs);
            animation->setEndValue(qRound(offset));
            animation->setEasingCurve(QEasingCurve::InOutCubic);
            animation->start(QAbstractAnimation::DeleteWhenStopped);
        });
        // The reader is known here as a plain QObject, so the connection is made by name. A
        // misspelt signal or slot would show up at run time, not when compiling.
        connect(host_->reader(), SIGNAL(currentPageChanged()), this, SLOT(rebuild()));
    }
    // Comes after the connections because rebuild() asks the PDF controller to scroll, and a
    // request made before anyone listens would be lost.
    rebuild();
}

void TocFragment::rebuild() {
    if (controller_->tocList().isEmpty()) {
        showStatus(controller_->isLoading(), QStringLiteral("document_no_toc"));
        return;
    }
    clearRows();
    auto* pdfToc = dynamic_cast<PDFMarkTocController*>(controller_.get());
    for (const TocInfo& entry : controller_->tocList()) {
        auto* row = new TapArea;
        row->setObjectName(QStringLiteral("tocRow"));
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(16, 12, 16, 12);
        layout->addWidget(new LeftRightText(entry.title, QString::number(entry.page + 1)));
        const int page = entry.page;
        row->setOnTap([this, page] { moveFrom(page, true); });
        // Until a row height is known, rows are wrapped to report theirs to the controller; later
        // rebuilds add them bare. The QPointer covers a measurement that arrives after the
        // controller has gone.
        if (pdfToc && pdfToc->itemHeight() <= 0) {
            QPointer<PDFMarkTocController> measured(pdfToc);
            addRow(new MeasureSize(row, [measured](QSizeF size) {
                if (measured) measured->setItemHeight(size.height());
            }));
        } else {
            addRow(row);
        }
    }
    if (pdfToc) pdfToc->scrollToPage(host_->currentPage());
}

KeywordFragment::KeywordFragment(std::shared_ptr<PanelHost> host, std::shared_ptr<MarkKeywordController> controller,
                                 Order order, QWidget* parent)
    : PanelView(std::move(host), parent),
      controller_(std::move(controller)),
      order_(std::move(order)),
      bar_(topBar(this)),
      pageRadio_(new QRadioButton),
      keywordRadio_(new QRadioButton) {
    setObjectName(QStringLiteral("KeywordFragment"));
    auto* row = new QHBoxLayout(bar_);
    row->setContentsMargins(16, 0, 16, 0);
    row->addWidget(barText(QStringLiteral("document_sort_by")));
    row->addStretch(1);
    // In the PDF reader the radio button stands before its label, in the other readers after it.
    const bool radioFirst = host_->kind() == ReaderKind::pdf;
    for (auto [radio, key] : {std::pair{pageRadio_, "document_page_num"}, std::pair{keywordRadio_, "document_keyword"}}) {
        QLabel* label = barText(QString::fromLatin1(key));
        if (radioFirst) row->addWidget(radio);
        row->addWidget(label);
        if (!radioFirst) row->addWidget(radio);
    }
    top()->insertWidget(0, bar_);
    // The clicked signal is used rather than toggled because rebuild() sets the buttons by code,
    // which would emit toggled and start another sort.
    connect(pageRadio_, &QRadioButton::clicked, this, [this] { _handleRadioClick(true); });
    connect(keywordRadio_, &QRadioButton::clicked, this, [this] { _handleRadioClick(false); });
    connect(controller_.get(), &BaseController::changed, this, &KeywordFragment::rebuild);
    rebuild();
}

void KeywordFragment::_handleRadioClick(bool byPage) {
    // The order is stored before sorting, so a rebuild set off by the sort already reads the new
    // value.
    order_.set(byPage);
    controller_->sortKeywordList(byPage);
}

void KeywordFragment::rebuild() {
    const bool byPage = order_.get();
    pageRadio_->setChecked(byPage);
    keywordRadio_->setChecked(!byPage);
    // The list just borrows the chips, so it is emptied before clearRows() schedules their
    // deletion.
    chips_.clear();
    if (controller_->keywordList().isEmpty()) {
        bar_->hide();
        showStatus(controller_->isLoading(), QStringLiteral("document_no_keyword"));
        return;
    }
    bar_->show();
    clearRows();
    // The page is the group's own page, counted from 1, in page order and a plain 0 in keyword
    // order, where a group can span several pages.
    const auto addGroup = [this, byPage](const QString& header, const QList<KeywordInfo>& group, int page) {
        auto* row = new TapArea;
        row->setObjectName(QStringLiteral("keywordGroup"));
        auto* column = new QVBoxLayout(row);
        column->setContentsMargins(16, 12, 16, 12);
        column->setSpacing(12);
        auto* title = new QLabel(header);
        title->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 16px; color: black;"));
        column->addWidget(title);
        auto* wrap = new ChipWrap(row);
        QList<QWidget*> chips;
        for (const KeywordInfo& keyword : group) {
            QWidget* chip = _getKeyWordItem(keyword);
            wrap->add(chip);
            chips << chip;
        }
        column->addWidget(wrap);
        chips_ << chips;
        // In page order a tap on the group moves to its page. In keyword order it passes -1 for
        // EPUB, which closes the catalogue without a move, and does nothing in the other readers.
        row->setOnTap([this, page, byPage] {
            if (byPage || host_->kind() == ReaderKind::epub) onHeaderClick(byPage ? page : -1);
        });
        addRow(row);
    };
    if (byPage) {
        for (const auto& [page, group] : controller_->pageGroups())
            addGroup(iw::tr(QStringLiteral("document_page_num")) + QLatin1Char(' ') + QString::number(page), group, page);
    } else {
        for (const auto& [text, group] : controller_->keywordGroups()) addGroup(text, group, 0);
    }
}

// A chip shows what its group header does not: the keyword under a page header, the page number
// under a keyword header.
QWidget* KeywordFragment::_getKeyWordItem(const KeywordInfo& keyword) {
    auto* chip = new TapArea;
    chip->setObjectName(QStringLiteral("keywordChip"));
    chip->setAttribute(Qt::WA_StyledBackground);
    chip->setStyleSheet(QStringLiteral("QWidget#keywordChip { border: 1px solid #868686; border-radius: 15px; }"));
    auto* layout = new QHBoxLayout(chip);
    layout->setContentsMargins(12, 0, 12, 0);
    // The translation's placeholder is filled as a text: a translation is never a format string.
    const QString text = order_.get() ? keyword.keyword
                                      : iw::trArgs(QStringLiteral("file_explorer_search_page_no"), {QString::number(keyword.page)});
    auto* label = new QLabel;
    label->setStyleSheet(QStringLiteral("border: none; color: black;"));
    // The side margins of 12 each are taken off the maximum width, leaving 106 for the text.
    label->setText(label->fontMetrics().elidedText(text, Qt::ElideRight, kChipMaxWidth - 24));
    layout->addWidget(label);
    chip->setFixedHeight(kChipHeight);
    chip->setMaximumWidth(kChipMaxWidth);
    // The keyword is copied into the handler, as the controller's list may change while the chip
    // is on screen.
    chip->setOnTap([this, keyword] { _onKeywordClick(keyword); });
    return chip;
}

void KeywordFragment::_onKeywordClick(const KeywordInfo& keyword) {
    // The PDF reader closes the catalogue; the others stay open.
    moveFrom(keyword.page - 1, host_->kind() == ReaderKind::pdf);
}

// A positive page counts from 1, so 12 moves to index 11, and the catalogue closes once the move
// is done.
void KeywordFragment::onHeaderClick(int page) {
    if (page > 0) {
        moveFrom(page - 1, true);
    } else if (ui::CatalogOverlay* overlay = ui::CatalogOverlay::of(this)) {
        overlay->closeWith(std::nullopt);  // EPUB, keyword order: the tap only closes
    }
}

AnnotationFragment::AnnotationFragment(std::shared_ptr<PanelHost> host, std::shared_ptr<MarkAnnotationController> controller,
                                       QWidget* parent)
    : PanelView(std::move(host), parent), controller_(std::move(controller)), filter_(new QCheckBox) {
    setObjectName(QStringLiteral("AnnotationFragment"));
    QWidget* bar = topBar(this);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(16, 0, 16, 0);
    row->addWidget(filter_);
    auto* star = new QLabel;
    star->setPixmap(QIcon(QStringLiteral(":/document/assets/icons/ic_five_star.svg")).pixmap(24, 24));
    star->setFixedSize(24, 24);
    // A click on the star or its text flips the filter through the controller, and rebuild() then
    // brings the checkbox into line.
    row->addWidget(new TextIconBtn(TextIconBtnType::iconRight, star, barText(QStringLiteral("document_only_display")), 2,
                                   [this] { controller_->setOnlyFiveStar(!controller_->onlyFiveStar()); }));
    row->addStretch(1);
    top()->insertWidget(0, bar);
    connect(filter_, &QCheckBox::toggled, this, [this](bool on) { controller_->setOnlyFiveStar(on); });
    connect(controller_.get(), &BaseController::changed, this, &AnnotationFragment::rebuild);
    connect(host_->reader(), SIGNAL(panelsChanged()), this, SLOT(rebuild()));
    rebuild();
}

// The setChecked() call emits toggled only when the state differs, and then hands the controller
// the value it already has. If pages 3 and 7 are marked and just 3 has a picture, 7 gets the
// placeholder. If 3 is the one lacking a picture, a PDF panel that is still loading shows the
// loading text instead of rows.
void AnnotationFragment::rebuild() {
    const bool five = controller_->onlyFiveStar();
    filter_->setChecked(five);
    const QList<int> pages = host_->pages(five);
    const QMap<int, QString> paths = host_->paths(five);
    pictures_.clear();
    // The PDF panel waits for the first picture while it loads.
    const bool waiting = host_->kind() == ReaderKind::pdf && controller_->isLoading() &&
                         (pages.isEmpty() || !paths.contains(pages.first()));
    if (pages.isEmpty() || waiting) {
        showStatus(controller_->isLoading(), QStringLiteral("document_no_annotation"));
        return;
    }
    clearRows();
    // One row per page, the placeholder until its picture exists.
    for (int page : pages) {
        const QString picture = paths.value(page, QString::fromLatin1(kPlaceholder));
        pictures_ << picture;
        auto* thumbnail = new Thumbnail(picture, page, host_->thumbSize(), {});
        auto* row = new TapArea;
        row->setObjectName(QStringLiteral("annotationRow"));
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(16, 12, 16, 12);
        layout->addWidget(thumbnail, 0, Qt::AlignHCenter);
        // The thumbnail covers part of the row and takes the clicks made on it, so it needs the
        // same action as the row. The release stops at the thumbnail, so one tap starts one move.
        thumbnail->setOnTap([this, page] { moveFrom(page - 1, true); });
        row->setOnTap([this, page] { moveFrom(page - 1, true); });
        addRow(row);
    }
}

}  // namespace iw::document
