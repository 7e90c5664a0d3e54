/*
 * Builds the main page of a note: a bar with the title and buttons on top, the page view below it
 * and a small page bar floating over that view. The three controllers are shared; the widgets here
 * only forward clicks to them and start the returned tasks detached. Changes come back as signals
 * of the note state, which refresh the page numbers or the title through layOut(), and of the note
 * controller, which repaint the view. Every position is set by hand in layOut(), so a new child
 * widget has to be placed there or in the bar's row.
 */
#include "plugin_note/activity/pages/note_main_page.h"

#include "activity/pages/icon_button.h"
#include "plugin_note/activity/dialogs/note_bar_dialogs.h"
#include "plugin_note/activity/widgets/popup_menu_item_widget.h"

#include "lib_base/guarded_context.h"
#include "lib_base/ui/page_back_button.h"
#include "lib_base/translation.h"

#include <QHBoxLayout>
#include <QResizeEvent>

namespace iw::plugin_note {

namespace {

// The title box leaves this much of the bar's width to the buttons.
constexpr int barButtonsWidth = 280;

// The label is translated when child runs, not when the entry is made, and each run returns a new
// widget.
ui::PopupMenuProItem menuEntry(const QString& icon, const QString& labelKey, std::function<void()> action) {
    return {.onTap = std::move(action),
            .enabled = true,
            .height = 48,
            .child = [icon, labelKey] { return new PopupMenuItemWidget(icon, iw::tr(labelKey)); }};
}

}  // namespace

// The view is created in the initialiser list because the body needs it as parent of the page bar
// and as target of the repaint signal. The title label and the menu button start without a parent
// and get bar_ as theirs when the row takes them.
WindowsNoteMainPage::WindowsNoteMainPage(std::shared_ptr<NoteController> note,
                                         std::shared_ptr<NoteBarController> noteBar,
                                         std::shared_ptr<NotePageShowController> pageShow, QWidget* parent)
    : QWidget(parent),
      note_(std::move(note)),
      noteBar_(std::move(noteBar)),
      pageShow_(std::move(pageShow)),
      bar_(new QWidget(this)),
      title_(new QLabel),
      menuButton_(new ui::PopupMenuProButton(
          {.itemBuilder = [this](QWidget* context) { return _getPopupItems(context); },
           .icon = QIcon(QStringLiteral(":/plugin_note/assets/icons/ic_pop_more.svg")),
           .iconSize = QSize(20, 20),
           .color = Qt::white,
           .offset = QPoint(0, noteBarHeight)})),
      pageView_(new WindowsNotePageShowView(pageShow_, this)) {
    setObjectName(QStringLiteral("noteMainPage"));
    note_->setPage(this);

    bar_->setObjectName(QStringLiteral("noteBar"));
    bar_->setAttribute(Qt::WA_StyledBackground);
    bar_->setStyleSheet(QStringLiteral("QWidget#noteBar { background: white; }"));
    auto* row = new QHBoxLayout(bar_);
    row->setContentsMargins(8, 0, 8, 0);
    row->addWidget(new ui::PageBackButton(this));
    title_->setObjectName(QStringLiteral("noteTitle"));
    title_->setStyleSheet(QStringLiteral("color: black; font-size: 19px;"));
    row->addWidget(title_);
    row->addStretch(1);
    const QSize area(40, 40);
    const QSize icon(20, 20);
    row->addWidget(iconButton(QStringLiteral("ic_toc"), area, icon,
                              [this] { startDetached(noteBar_->onCatalogClick(this)); }));
    row->addWidget(iconButton(QStringLiteral("ic_page"), area, icon,
                              [this] { startDetached(pageShow_->onPagesThumbClick()); }));
    menuButton_->setObjectName(QStringLiteral("ic_pop_more"));
    row->addWidget(menuButton_);

    // The turn-page callbacks hold a plain pointer. The page bar is a descendant of this page, and
    // pageShow_ keeps the controller alive as long as the page exists.
    auto* controller = pageShow_.get();
    pageBar_ = new ui::PageBar({.previousIcon = QStringLiteral(":/plugin_note/assets/icons/ic_arrow_left.svg"),
                                .nextIcon = QStringLiteral(":/plugin_note/assets/icons/ic_arrow_right.svg"),
                                .onPrevious = [controller] { startDetached(controller->turnPage(-1)); },
                                .onNext = [controller] { startDetached(controller->turnPage(1)); }},
                               pageView_);
    const auto state = note_->noteState();
    // New numbers can change the bar's width, for instance from "9/10" to "10/10", so it is laid
    // out again to keep its distance from the right edge.
    auto showPages = [this, state] {
        pageBar_->setPages(state->currentPageNum(), state->totalPageNum());
        layOut();
    };
    connect(state.get(), &NoteState::pageNumbersChanged, this, showPages);
    connect(state.get(), &NoteState::noteNameChanged, this, [this] { layOut(); });
    connect(note_.get(), &NoteController::notePaint, pageView_, qOverload<>(&QWidget::update));
    // The signals report only later changes, so the present numbers are shown once by hand.
    showPages();
    pageView_->setFocus();
}

QList<ui::PopupMenuProItem> WindowsNoteMainPage::_getPopupItems(QWidget* context) {
    // The actions run after this call has returned. They hold the widget through a QPointer, which
    // turns null when it is deleted, and own copies of the controllers, so none of them needs this
    // page object.
    const QPointer<QWidget> over(context);
    const std::shared_ptr<NoteController> note = note_;
    const std::shared_ptr<NoteBarController> noteBar = noteBar_;
    const std::shared_ptr<NotePageShowController> pageShow = pageShow_;
    return {
        menuEntry(QStringLiteral("assets/icons/ic_page_jump.svg"), QStringLiteral("txt_page_jump"),
                  [over, note, pageShow] {
                      if (!over) return;
                      note->showPageJumpDialog(over, [pageShow](int page) { startDetached(pageShow->jumpPage(page)); });
                  }),
        menuEntry(QStringLiteral("assets/icons/ic_recognition_lang.svg"), QStringLiteral("txt_recognition_lang"),
                  [over] {
                      if (over) startDetached(noteBarDialogs().showSelectLangDialog(over));
                  }),
        menuEntry(QStringLiteral("assets/icons/ic_export.svg"), QStringLiteral("txt_export"), [over, noteBar] {
            if (over) noteBar->exportNote(over);
        }),
    };
}

void WindowsNoteMainPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    note_->setWidowsSize(event->size());
    layOut();
}

// Places all parts from the current size; called on resize and when the name or the page numbers
// change. At width 0 the bar and the view are hidden and nothing else is touched.
void WindowsNoteMainPage::layOut() {
    const int width = this->width();
    const bool empty = width == 0;
    bar_->setVisible(!empty);
    pageView_->setVisible(!empty);
    if (empty) return;
    bar_->setGeometry(0, 0, width, noteBarHeight);
    // At a width of 800 the title gets 520 pixels; at 280 or less it gets 0 instead of a negative
    // width.
    const int titleWidth = std::max(0, width - barButtonsWidth);
    title_->setFixedWidth(titleWidth);
    // The text is shortened afresh from the full name each time, so a wider window brings the cut
    // part back.
    title_->setText(title_->fontMetrics().elidedText(note_->noteState()->noteName(), Qt::ElideRight, titleWidth));
    pageView_->setGeometry(0, noteBarHeight, width, std::max(0, height() - noteBarHeight));
    pageBar_->adjustSize();
    // The coordinates are relative to the view, the bar's parent. The bar ends 44 pixels from the
    // right edge and 25 from the bottom: in a view 800 wide, a bar of 120 starts at x 636.
    pageBar_->move(pageView_->width() - pageBar_->width() - 20 - 24, pageView_->height() - pageBar_->height() - 1 - 24);
}

QWidget* buildNoteMainPage(const routing::RouteSettings& settings) {
    auto note = NoteController::get();
    // The route is set before the page is built, since the constructor already reads the note
    // state.
    note->setRoute(settings);
    auto noteBar = NoteBarController::get();
    auto* page = new WindowsNoteMainPage(note, noteBar, NotePageShowController::get());
    return page;
}

}  // namespace iw::plugin_note
