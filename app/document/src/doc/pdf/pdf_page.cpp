/*
 * Builds the PDF reader's window: a title bar with back, contents and menu controls above the page
 * area, and a page counter floating over that area. The state lives in a PDFLogic taken from the
 * dependency registry; the page hands it the path and last page, then follows its signals. A
 * change of page or page count refreshes the counter and lays the window out again, since the
 * counter's size may change with its text. A resize lays out the widgets first and then lets the
 * logic recompute the page box.
 */
#include "document/doc/pdf/pdf_page.h"

#include "document/doc/pdf/page_bar.h"
#include "document/doc/pdf/pdf_binding.h"
#include "document/doc/pdf/pdf_logic.h"
#include "document/doc/pdf/pdf_page_area.h"
#include "document/doc/widgets/popup/popup_menu_item_widget.h"

#include "lib_base/dependency_registry.h"
#include "lib_base/guarded_context.h"
#include "lib_base/ui/page_back_button.h"
#include "lib_base/routing/page_navigation.h"
#include "lib_base/translation.h"
#include "lib_base/ui/toast_util.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QResizeEvent>
#include <QToolButton>

namespace iw::document {
namespace {

// The title keeps clear of the buttons at the bar's right.
constexpr int kBarButtonsWidth = 200;  // the back control, contents and menu

QString asset(const QString& name) { return QStringLiteral(":/document/assets/icons/%1.svg").arg(name); }

// The button never takes focus, so a click on it leaves the keyboard with the page area, where the
// page-turn keys are handled. The icon name doubles as the object name.
QToolButton* barButton(const QString& icon, std::function<void()> action) {
    auto* button = new QToolButton;
    button->setObjectName(icon);
    button->setIcon(QIcon(asset(icon)));
    button->setIconSize(QSize(20, 20));
    button->setFixedSize(40, 40);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
    QObject::connect(button, &QToolButton::clicked, button, [action = std::move(action)] { action(); });
    return button;
}

// The child is a factory: each call builds a new widget and translates the title then, not when
// the entry is made.
ui::PopupMenuProItem menuEntry(const QString& icon, const QString& titleKey, std::function<void()> action) {
    return {.onTap = std::move(action), .enabled = true, .height = 48, .child = [icon, titleKey] {
                return new PopupMenuItemWidget(QStringLiteral("assets/icons/%1.svg").arg(icon), iw::tr(titleKey));
            }};
}

}  // namespace

PDFPage::PDFPage(QString path, int lastPageCache, ExportFinished onExported, QWidget* parent)
    : QWidget(parent),
      path_(std::move(path)),
      onExported_(std::move(onExported)),
      logic_(DependencyRegistry::instance().find<PDFLogic>()),
      bar_(new QWidget(this)),
      title_(new QLabel),
      menuButton_(new ui::PopupMenuProButton({.itemBuilder = [this](QWidget* context) { return _getPopupItems(context); },
                                              .icon = QIcon(asset(QStringLiteral("ic_pop_more"))),
                                              .iconSize = QSize(20, 20),
                                              .color = Qt::white,
                                              .padding = 8,
                                              .offset = QPoint(0, 48)})),
      area_(new PDFPageArea(logic_, this)) {
    setObjectName(QStringLiteral("pdfPage"));
    // The logic gets its page, path and last page before any signal is connected, and the
    // showPages call below picks up whatever counts it holds by then.
    logic_->setPage(this);
    logic_->setPath(path_);
    logic_->setLastPageCache(lastPageCache);

    bar_->setObjectName(QStringLiteral("pdfTitleBar"));
    bar_->setAttribute(Qt::WA_StyledBackground);
    bar_->setStyleSheet(QStringLiteral("QWidget#pdfTitleBar { background: white; }"));
    auto* row = new QHBoxLayout(bar_);
    row->setContentsMargins(8, 0, 8, 0);
    // Widgets added to the row without a parent become children of the bar and are deleted with
    // it.
    row->addWidget(new ui::PageBackButton(this));
    title_->setObjectName(QStringLiteral("pdfTitle"));
    title_->setStyleSheet(QStringLiteral("color: black; font-size: 19px;"));
    row->addWidget(title_);
    row->addStretch(1);
    // The button's action keeps a plain pointer; the page's own shared pointer keeps the logic
    // alive meanwhile.
    PDFLogic* logic = logic_.get();
    row->addWidget(barButton(QStringLiteral("ic_toc"), [this, logic] { startDetached(logic->onCatalogClick(this)); }));
    menuButton_->setObjectName(QStringLiteral("ic_pop_more"));
    menuButton_->setFocusPolicy(Qt::NoFocus);
    row->addWidget(menuButton_);

    // As a child of the area, the counter is positioned in the area's coordinates and lies over
    // the page picture.
    pageBar_ = new pdf::PageBar(area_);
    connect(logic, &PDFLogic::currentPageChanged, this, &PDFPage::showPages);
    connect(logic, &PDFLogic::pageCountChanged, this, &PDFPage::showPages);
    connect(logic, &PDFLogic::closeRequested, this, [this] { routing::closePage(this); });
    // The signals report changes, so the first values have to be fetched by hand.
    showPages();
    area_->setFocus();
}

// The actions may run after the widget that opened the menu is gone. They hold that widget weakly
// and do nothing without it, but share ownership of the logic, so reading its path stays valid.
// The export callback is copied for the same reason.
QList<ui::PopupMenuProItem> PDFPage::_getPopupItems(QWidget* context) {
    const QPointer<QWidget> over(context);
    const std::shared_ptr<PDFLogic> logic = logic_;
    return {
        menuEntry(QStringLiteral("ic_page_jump"), QStringLiteral("txt_page_jump"),
                  [over, logic] {
                      if (over) logic->showPageDialog(over);
                  }),
        menuEntry(QStringLiteral("ic_export"), QStringLiteral("document_export_export"),
                  [over, logic, onExported = onExported_] {
                      // The file is checked when the item is chosen: a sync may have removed it.
                      if (!QFileInfo::exists(logic->path())) {
                          ui::toast_util::showError(iw::tr(QStringLiteral("txt_export_error_file_update")));
                      } else if (over) {
                          logic->showExport(onExported, over);
                      }
                  }),
    };
}

// The logic counts pages from 0 and the counter shows them from 1, so index 4 of 10 reads as page
// 5.
void PDFPage::showPages() {
    pageBar_->setPages(logic_->currentPage() + 1, logic_->pageCount());
    layOut();
}

void PDFPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layOut();
    // The page box follows the window.
    logic_->_resize(event->size().height(), event->size().width());
}

void PDFPage::layOut() {
    const int width = this->width();
    bar_->setGeometry(0, 0, width, kTitleBarHeight);
    // In a window narrower than the buttons the title gets width 0 instead of a negative one.
    const int titleWidth = std::max(0, width - kBarButtonsWidth);
    title_->setFixedWidth(titleWidth);
    // The text is shortened from the full file name each time, so a widened window brings the
    // hidden part back.
    title_->setText(title_->fontMetrics().elidedText(QFileInfo(path_).fileName(), Qt::ElideRight, titleWidth));
    area_->setGeometry(0, kTitleBarHeight, width, std::max(0, height() - kTitleBarHeight));
    pageBar_->adjustSize();
    // This needs the area's new geometry and the counter's adjusted size, so it comes after both.
    // In an area 1000 wide, a counter of 80 starts at 1000 - 80 - 44 = 876.
    pageBar_->move(area_->width() - pageBar_->width() - 20 - 24, area_->height() - pageBar_->height() - 1 - 24);
    // The area creates page layers as it goes, so the counter is put back on top of its siblings.
    pageBar_->raise();
}

// The page is returned without a parent, so the caller has to take ownership.
QWidget* buildPDFPage(const QString& path, int lastPageCache) { return new PDFPage(path, lastPageCache); }

// The dependencies are set up when the returned function is called, not when the binding is built.
routing::RouteBinding pdfRouteBinding() {
    return [] { PDFBinding().dependencies(); };
}

}  // namespace iw::document
