/*
 * Builds the sheet where recognised text is read, selected, copied or turned into an entry,
 * together with its selection toolbar and script chooser. TextSelectArea shares the controller: it
 * redraws the text and the script chip when their observables change, and reports each selection
 * back. A context menu request builds a toolbar whose items depend on the selection. The chip
 * opens ScriptChooser, whose choice starts a new recognition, and the new text returns through the
 * same observable.
 */
#include "knowledge_base/module/image_scan/text_select_area.h"

#include "knowledge_base/components/frosted_background.h"
#include "lib_base/routing/page_navigation.h"
#include "lib_base/translation.h"
#include "lib_base/ui/ui_theme.h"

#include <QGuiApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace iw::knowledge_base {
namespace {

constexpr int guideHeight = 52;
constexpr int chipWidth = 140;
constexpr int chipHeight = 36;
constexpr int chipBottom = 20;
// The chip ends 20 + 36 = 56 above the bottom of the sheet, so the chooser stands 8 clear of it.
constexpr int chooserBottom = 64;
constexpr double sheetCornerRadius = 8;

// The translation key is also the object name, so an item can be found the same way in any
// language.
QPushButton* menuItem(const QString& key, QWidget* parent) {
    auto* item = new QPushButton(iw::tr(key), parent);
    item->setObjectName(key);
    item->setFlat(true);
    item->setCursor(Qt::PointingHandCursor);
    item->setStyleSheet(QStringLiteral("QPushButton { border: none; padding: 8px; font-size: 15px; color: %1; background: transparent; }")
                            .arg(ui::uiTheme().primary.name()));
    return item;
}

QWidget* thinLine(QWidget* parent) {
    auto* line = new QWidget(parent);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: rgba(255, 255, 255, 26);"));
    return line;
}

}  // namespace

// The items become children of the bar and are deleted with it. Separators stand only between
// items, so three items get two. The anchors are in the parent's coordinates.
CustomSelectionToolbar::CustomSelectionToolbar(QPoint anchorAbove, QPoint anchorBelow, std::vector<QWidget*> items, QWidget* parent)
    : QWidget(parent), anchorAbove_(anchorAbove), anchorBelow_(anchorBelow), items_(std::move(items)) {
    setObjectName(QStringLiteral("selectionToolbar"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (i > 0) {
            auto* separator = new QWidget(this);
            separator->setFixedSize(1, barHeight);
            separator->setStyleSheet(QStringLiteral("background: rgba(61, 61, 61, 127);"));
            row->addWidget(separator);
            ++separators_;
        }
        items_[i]->setParent(this);
        items_[i]->setFixedHeight(barHeight);
        row->addWidget(items_[i]);
    }
    setFixedHeight(barHeight);
    // The width must be settled before the move below, which centres the bar on its anchor.
    adjustSize();
    // Above the selection when there is room, else below it.
    const QPoint above(anchorAbove_.x() - width() / 2, anchorAbove_.y() - barHeight);
    // An anchor closer to the top edge than barHeight makes above.y() negative, and the bar then
    // hangs from the lower anchor.
    move(above.y() >= 0 ? above : QPoint(anchorBelow_.x() - width() / 2, anchorBelow_.y()));
}

void CustomSelectionToolbar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The raised bar's edge stands in for its shadow.
    painter.setPen(QPen(QColor(0, 0, 0, 40), 1));
    painter.setBrush(ui::uiTheme().surface);
    // The inset of half a pixel keeps the pen, which is 1 wide, wholly inside the widget.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
}

// Covers the whole parent, so that presses beside the panel arrive here and can close it. The rows
// are built once, with the mark on the script that is current at that moment.
ScriptChooser::ScriptChooser(std::shared_ptr<ImageScanLogic> logic, QWidget* over) : QWidget(over), panel_(new QWidget(this)) {
    setObjectName(QStringLiteral("scriptChooser"));
    setGeometry(over->rect());
    // The background is bound to the panel's object name, so it does not repeat on the widgets
    // inside. The second rule is meant for those.
    panel_->setStyleSheet(QStringLiteral("QWidget#chooserPanel { background: rgba(0, 0, 0, 170); border-radius: 7px; }"
                                         "QPushButton, QLabel { color: white; background: transparent; border: none; text-align: left;"
                                         " padding: 8px 12px; }"));
    panel_->setObjectName(QStringLiteral("chooserPanel"));
    panel_->setAttribute(Qt::WA_StyledBackground);
    panel_->setFixedWidth(chipWidth);
    auto* column = new QVBoxLayout(panel_);
    column->setContentsMargins(0, 4, 0, 4);
    column->setSpacing(0);
    auto* header = new QHBoxLayout;
    header->addWidget(new QLabel(iw::tr(QStringLiteral("digest_recognition_help_scripts_list_help")), panel_), 1);
    auto* help = new QToolButton(panel_);
    help->setObjectName(QStringLiteral("helpMark"));
    help->setText(QStringLiteral("?"));
    help->setStyleSheet(QStringLiteral("QToolButton { color: white; border: 1px solid white; border-radius: 8px; min-width: 14px;"
                                       " max-width: 14px; min-height: 14px; max-height: 14px; margin-right: 10px; }"));
    // The help page opens over the chooser, which stays open below it.
    connect(help, &QToolButton::clicked, this, [over] { routing::pushFromPage(over->window(), QStringLiteral("/knowledge_base/ocr_help")); });
    help_ = help;
    header->addWidget(help);
    column->addLayout(header);
    column->addWidget(thinLine(panel_));
    for (std::size_t i = 0; i < recognitionScripts.size(); ++i) {
        const RecognitionScript script = recognitionScripts[i];
        const bool current = script == logic->script.value();
        auto* row = new QPushButton(scriptName(script) + (current ? QStringLiteral("  \u25CF") : QString()), panel_);
        row->setProperty("current", current);
        // The lambda holds the shared controller, so it lives at least as long as the row. The
        // chooser is deleted later, not at once, because the clicked row is its child and is still
        // handling the click.
        connect(row, &QPushButton::clicked, this, [this, logic, script] {
            logic->selectScript(script);
            deleteLater();
        });
        rows_.push_back(row);
        column->addWidget(row);
        if (i + 1 < recognitionScripts.size()) column->addWidget(thinLine(panel_));
    }
    panel_->adjustSize();
    frame_ = new FrostedBackground(FrostedBackground::pillRadius, panel_, this);
    frame_->move((width() - frame_->width()) / 2, height() - chooserBottom - frame_->height());
    // A child added to a parent that is already visible stays hidden until it is shown explicitly.
    show();
    raise();
}

// The barrier is transparent; a tap on it closes the chooser.
void ScriptChooser::mousePressEvent(QMouseEvent* event) {
    // A press inside the frame that no row or button took also ends up here, and it must leave the
    // chooser open.
    if (!frame_->geometry().contains(event->position().toPoint())) deleteLater();
}

// The text and the guide are in the layout, while the chip's panel floats above them and is placed
// in resizeEvent.
TextSelectArea::TextSelectArea(std::shared_ptr<ImageScanLogic> logic, QWidget* parent)
    : QWidget(parent), logic_(std::move(logic)), text_(new QTextEdit(this)), chip_(new QPushButton) {
    setFixedHeight(sheetHeight);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* guide = new QLabel(iw::tr(QStringLiteral("digest_camera_select_text_guide")), this);
    guide->setObjectName(QStringLiteral("guide"));
    guide->setAlignment(Qt::AlignCenter);
    guide->setFixedHeight(guideHeight);
    column->addWidget(guide);
    text_->setReadOnly(true);
    text_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // This policy replaces the standard menu of the text field with a signal, which opens the
    // toolbar of this sheet.
    text_->setContextMenuPolicy(Qt::CustomContextMenu);
    text_->setStyleSheet(QStringLiteral("QTextEdit { margin: 16px; padding: 16px; border: none; border-radius: 7px; background: %1; }")
                             .arg(ui::uiTheme().surface.name()));
    column->addWidget(text_, 1);
    // Without text the guide stays at the top.
    column->addStretch();
    connect(text_, &QTextEdit::selectionChanged, this, [this] {
        // The fragment's plain text has ordinary line breaks. QTextCursor::selectedText would give
        // Unicode paragraph separators instead.
        const QString selected = text_->textCursor().selection().toPlainText();
        // No selection is passed on as nullopt, which the controller stores as empty text, so an
        // old selection does not linger.
        logic_->onSelectionChanged(text_->textCursor().hasSelection() ? std::optional<QString>(selected) : std::nullopt);
    });
    // The toolbar is a child of the sheet, not of the text field, so the point is mapped to the
    // sheet.
    connect(text_, &QTextEdit::customContextMenuRequested, this, [this](const QPoint& at) { buildToolbar(text_->mapTo(this, at)); });
    chip_->setObjectName(QStringLiteral("scriptChip"));
    chip_->setFixedSize(chipWidth, chipHeight);
    chip_->setStyleSheet(QStringLiteral("QPushButton { background: rgba(0, 0, 0, 66); color: white; border: none; border-radius: 7px; }"));
    chipPanel_ = new FrostedBackground(FrostedBackground::pillRadius, chip_, this);
    connect(chip_, &QPushButton::clicked, this, &TextSelectArea::openScriptChooser);
    connect(logic_->recognizedText.notifier(), &ui::ObservableNotifier::changed, this, &TextSelectArea::showText);
    connect(logic_->script.notifier(), &ui::ObservableNotifier::changed, this, &TextSelectArea::showScript);
    // The sheet opens after a recognition has finished, so the text is already there and no change
    // signal will come for it. Both parts are therefore filled once by hand.
    showText();
    showScript();
}

void TextSelectArea::showText() {
    text_->setPlainText(logic_->recognizedText.value());
    // 70 of space after the text, so its end scrolls clear of the chip.
    QTextFrameFormat frame = text_->document()->rootFrame()->frameFormat();
    frame.setBottomMargin(70);
    text_->document()->rootFrame()->setFrameFormat(frame);
    text_->setVisible(!logic_->recognizedText.value().isEmpty());
}

void TextSelectArea::showScript() { chip_->setText(scriptName(logic_->script.value()) + QStringLiteral("  \u25BE")); }

void TextSelectArea::openScriptChooser() {
    // selectScript does not check for a run in progress, so the chooser is kept shut until the
    // current one ends.
    if (logic_->isRecognizing.value()) return;
    chooser_ = new ScriptChooser(logic_, this);
}

// Called from clicks on the toolbar's own items, so the deletion is deferred until the click is
// done. The pointer is cleared at once, and a second call does nothing.
void TextSelectArea::closeToolbar() {
    if (toolbar_) toolbar_->deleteLater();
    toolbar_ = nullptr;
}

// Any earlier toolbar goes first, so one at most is open. Without a selection it offers only to
// select all, since copying and creating an entry need selected text.
CustomSelectionToolbar* TextSelectArea::buildToolbar(QPoint anchor) {
    closeToolbar();
    const QTextCursor cursor = text_->textCursor();
    const bool hasSelection = cursor.selectionStart() != cursor.selectionEnd();
    std::vector<QWidget*> items;
    QPushButton* selectAll = menuItem(QStringLiteral("assistant_buttons_select_all"), this);
    connect(selectAll, &QPushButton::clicked, this, [this] {
        closeToolbar();
        text_->selectAll();
    });
    items.push_back(selectAll);
    if (hasSelection) {
        QPushButton* copy = menuItem(QStringLiteral("assistant_file_manager_copy"), this);
        connect(copy, &QPushButton::clicked, this, [this] {
            closeToolbar();
            // The selection is read at the click, not when the toolbar was built, so the clipboard
            // gets what is selected now.
            QGuiApplication::clipboard()->setText(text_->textCursor().selection().toPlainText());
        });
        QPushButton* create = menuItem(QStringLiteral("digest_knowledge_create"), this);
        connect(create, &QPushButton::clicked, this, [this] {
            closeToolbar();
            // No text is passed because the controller already has the selection from
            // onSelectionChanged.
            logic_->createEntry();
        });
        items.push_back(copy);
        items.push_back(create);
    }
    // A context menu has one anchor point, so the anchor below is that point too.
    toolbar_ = new CustomSelectionToolbar(anchor, anchor, std::move(items), this);
    toolbar_->show();
    toolbar_->raise();
    return toolbar_;
}

// The sheet: the page colour with the top corners rounded, the text's box on the surface colour.
void TextSelectArea::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath rounded;
    rounded.addRoundedRect(QRectF(rect()), sheetCornerRadius, sheetCornerRadius);
    QPainterPath lower;
    lower.addRect(QRectF(0, sheetCornerRadius, width(), height() - sheetCornerRadius));
    // The rounded shape is joined with a plain rectangle that starts below the top corners. In a
    // sheet 400 high it spans y from 8 to 400 and squares off the bottom corners.
    painter.fillPath(rounded.united(lower), ui::uiTheme().background);
}

void TextSelectArea::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The chip is outside the layout, so it is centred by hand at each resize and raised above the
    // text field.
    chipPanel_->move((width() - chipWidth) / 2, height() - chipBottom - chipHeight);
    chipPanel_->raise();
    if (chooser_) chooser_->setGeometry(rect());
}

}  // namespace iw::knowledge_base
