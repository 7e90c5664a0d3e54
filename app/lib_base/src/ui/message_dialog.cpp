/*
 * Builds dialogs from a title, a scrolling content area, a divider and a row of buttons, in the
 * theme's colours. The two factory functions make the buttons, hand them to the MessageDialog
 * constructor, which lays everything out, and only then connect the clicks, because the
 * connections need the finished dialog. messageDialog closes itself through closeDialog unless its
 * options override that, while messageDialog2 leaves closing to its handlers. Both return the
 * dialog without showing it.
 */
#include "lib_base/ui/message_dialog.h"

#include "dialog_button.h"
#include "lib_base/translation.h"
#include "lib_base/ui/dialog_presenter.h"
#include "lib_base/ui/ui_theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace iw::ui {
namespace {

constexpr int kTitleGap = 16;
constexpr int kContentGap = 24;
// The divider and the button row are fixed to this width, and as the column has no side margins
// they set the width of the dialog.
constexpr int kDialogWidth = MessageDialog::kContentWidth + 2 * MessageDialog::kSideInset;

// Mixes channel by channel: black over white with a share of 0.12 gives 0.88 in each channel. The
// result is opaque, as the alpha of both inputs is ignored.
QColor blend(const QColor& over, const QColor& under, qreal share) {
    return QColor::fromRgbF(over.redF() * share + under.redF() * (1 - share),
                            over.greenF() * share + under.greenF() * (1 - share),
                            over.blueF() * share + under.blueF() * (1 - share));
}

// Written as #AARRGGBB, so a transparent colour keeps its alpha in the style sheet.
QString rgba(const QColor& colour) { return colour.name(QColor::HexArgb); }

QString outlinedStyle() {
    const UiTheme& theme = uiTheme();
    return QStringLiteral("QPushButton { background: transparent; color: %1; border: 1px solid %1; border-radius: %2px; }"
                          "QPushButton:pressed { background: %3; }")
        .arg(rgba(theme.primary))
        .arg(MessageDialog::kButtonRadius)
        .arg(rgba(blend(theme.primary, theme.surface, 0.12)));
}

// Background and foreground can be customised separately, and a missing one falls back to the
// theme. The pressed shade follows the chosen pair, but the disabled colours come from the theme
// in either case.
QString filledStyle(const std::optional<DialogButtonStyle>& custom) {
    const UiTheme& theme = uiTheme();
    const QColor background = custom && custom->background ? *custom->background : blend(theme.primary, theme.surface, 0.12);
    const QColor foreground = custom && custom->foreground ? *custom->foreground : theme.primary;
    return QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: %3px; }"
                          "QPushButton:pressed { background: %4; }"
                          "QPushButton:disabled { background: %5; color: %6; }")
        .arg(rgba(background), rgba(foreground))
        .arg(MessageDialog::kButtonRadius)
        .arg(rgba(blend(foreground, background, 0.12)), rgba(blend(theme.primary, theme.surface, 0.06)),
             rgba(blend(theme.primary, theme.surface, 0.38)));
}

DialogButton* makeButton(const QString& text, const QString& styleSheet) {
    auto* button = new DialogButton(text);
    button->setFixedHeight(MessageDialog::kButtonHeight);
    button->setStyleSheet(styleSheet);
    return button;
}

QString orTranslation(const QString& text, const char* key) { return text.isEmpty() ? tr(QString::fromLatin1(key)) : text; }

// A press either closes with the result and then calls the handler, or only calls it.
void onPress(DialogButton* button, MessageDialog* dialog, bool result, bool overrideButton, DialogHandler handler) {
    // The dialog is the context of the connection, so the handler is no longer called once the
    // dialog is destroyed.
    QObject::connect(button, &QPushButton::clicked, dialog, [dialog, result, overrideButton, handler = std::move(handler)] {
        // done() emits finished before it returns, so the dialog's result is already out when the
        // handler runs.
        if (!overrideButton) closeDialog(dialog, result);
        if (handler) handler();
    });
}

// The content's height at the width, once its style sheet applies; a field's own minimum
// height (a decorated input's 44) counts too, or the area would cut the field and scroll.
int naturalHeight(QWidget* content, int width) {
    content->ensurePolished();
    const int hinted = content->hasHeightForWidth() ? content->heightForWidth(width) : content->sizeHint().height();
    return std::max({hinted, content->minimumHeight(), content->minimumSizeHint().height()});
}

}  // namespace

// Either button may be null, but the content may not. The dialog becomes the owner of the widgets
// handed in, through the scroll area and the row's layout.
MessageDialog::MessageDialog(const QString& title, QWidget* content, QWidget* cancelButton, QWidget* confirmButton)
    : cancelButton_(cancelButton), confirmButton_(confirmButton) {
    if (!title.isEmpty()) setWindowTitle(title);
    QPalette background = palette();
    background.setColor(QPalette::Window, uiTheme().surface);
    setPalette(background);
    auto* column = new QVBoxLayout(this);
    // Ties the dialog's size to the column's size hint, so when fitContent resizes the area the
    // dialog grows or shrinks with it.
    column->setSizeConstraint(QLayout::SetFixedSize);
    column->setContentsMargins(0, kSideInset, 0, 0);
    column->setSpacing(0);

    if (!title.isEmpty()) {
        title_ = new QLabel(title);
        QFont font = uiTheme().bodyMedium;
        font.setPixelSize(16);
        font.setWeight(QFont::DemiBold);
        title_->setFont(font);
        title_->setAlignment(Qt::AlignCenter);
        title_->setWordWrap(true);
        title_->setFixedWidth(kContentWidth);
        // A fixed-size layout asks the label's size hint, which is not taken at its fixed width:
        // a title of two lines would be cut.
        title_->setFixedHeight(title_->heightForWidth(kContentWidth));
        column->addWidget(title_, 0, Qt::AlignHCenter);
        column->addSpacing(kTitleGap);
    }

    contentArea_ = new QScrollArea;
    contentArea_->setFrameShape(QFrame::NoFrame);
    contentArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    contentArea_->setWidgetResizable(true);
    contentArea_->setWidget(content);
    // Must come after setWidget, because fitContent reads the content back from the area.
    fitContent();
    // Content that grows or shrinks after it is handed in (a text set later) refits the area,
    // so it scrolls only when the content is higher than the largest area.
    content->installEventFilter(this);
    column->addWidget(contentArea_, 0, Qt::AlignHCenter);
    column->addSpacing(kContentGap);

    auto* divider = new QWidget;
    divider->setFixedSize(kDialogWidth, 1);
    // A plain widget paints no background by itself; with this set, the palette's Window colour
    // becomes the visible line.
    divider->setAutoFillBackground(true);
    QPalette line = divider->palette();
    line.setColor(QPalette::Window, blend(uiTheme().primary, uiTheme().surface, 0.12));
    divider->setPalette(line);
    column->addWidget(divider);

    buttonRow_ = new QWidget;
    buttonRow_->setFixedSize(kDialogWidth, kButtonRowHeight);
    auto* row = new QHBoxLayout(buttonRow_);
    // Shares the height left over by the button equally between top and bottom.
    const int rowPadding = (kButtonRowHeight - kButtonHeight) / 2;
    row->setContentsMargins(kSideInset, rowPadding, kSideInset, rowPadding);
    row->setSpacing(kButtonGap);
    // Equal stretch, together with the ignored width of a DialogButton, makes two such buttons
    // equally wide whatever their labels, and lets a single one fill the row.
    for (QWidget* button : {cancelButton_, confirmButton_})
        if (button) row->addWidget(button, 1);
    column->addWidget(buttonRow_);
}

QPushButton* dialogButton(const QString& text, DialogButtonRole role) {
    return makeButton(text, role == DialogButtonRole::cancel ? outlinedStyle() : filledStyle(std::nullopt));
}

// Gives the area the content's natural height up to kMaxContentHeight; content higher than that
// scrolls inside it.
void MessageDialog::fitContent() {
    contentArea_->setFixedSize(kContentWidth, std::min(naturalHeight(contentArea_->widget(), kContentWidth), kMaxContentHeight));
}

bool MessageDialog::eventFilter(QObject* watched, QEvent* event) {
    // The content gets this event when its layout has to be redone, for example after a label's
    // text changed. It is only observed here, and the content still handles it.
    if (event->type() == QEvent::LayoutRequest && watched == contentArea_->widget()) fitContent();
    return QDialog::eventFilter(watched, event);
}

// A confirm button supplied by the caller is placed as it is: confirmText, confirmButtonStyle and
// onConfirm are then not used, and its clicks are left for the caller to connect. The cancel
// button is wired in both cases.
MessageDialog* messageDialog(QWidget* content, MessageDialogOptions options) {
    DialogButton* cancel = nullptr;
    if (options.showCancel)
        cancel = makeButton(orTranslation(options.cancelText, "assistant_buttons_cancel"), outlinedStyle());
    QWidget* confirm = options.confirmButton;
    DialogButton* ownConfirm = nullptr;
    if (!confirm) {
        ownConfirm = makeButton(orTranslation(options.confirmText, "assistant_buttons_confirm"),
                                filledStyle(options.confirmButtonStyle));
        confirm = ownConfirm;
    }
    // An empty title is replaced by the translated default before the constructor sees it.
    auto* dialog = new MessageDialog(orTranslation(options.title, "assistant_alert_title_hint"), content, cancel, confirm);
    if (cancel) onPress(cancel, dialog, false, options.overrideButton, std::move(options.onCancel));
    if (ownConfirm) onPress(ownConfirm, dialog, true, options.overrideButton, std::move(options.onConfirm));
    return dialog;
}

// Confirm can be pressed only while inputValid holds true. Neither button closes the dialog, so a
// handler that wants it closed has to do that, and an empty handler makes its button do nothing.
MessageDialog* messageDialog2(QWidget* textField, ObservableBool* inputValid, DialogHandler onCancel,
                              DialogHandler onConfirm, const QString& title) {
    DialogButton* cancel = makeButton(tr(QStringLiteral("assistant_buttons_cancel")), outlinedStyle());
    DialogButton* confirm = makeButton(tr(QStringLiteral("assistant_buttons_confirm")), filledStyle(std::nullopt));
    // The signal reports later changes only, so the starting value is applied by hand.
    confirm->setEnabled(inputValid->value());
    QObject::connect(inputValid, &ObservableBool::valueChanged, confirm, &QWidget::setEnabled);
    auto* dialog = new MessageDialog(title, textField, cancel, confirm);
    QObject::connect(cancel, &QPushButton::clicked, dialog, [onCancel = std::move(onCancel)] { if (onCancel) onCancel(); });
    QObject::connect(confirm, &QPushButton::clicked, dialog, [onConfirm = std::move(onConfirm)] { if (onConfirm) onConfirm(); });
    return dialog;
}

}  // namespace iw::ui
