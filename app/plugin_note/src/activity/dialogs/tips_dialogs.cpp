/*
 * Builds the message dialogs with one or two buttons on one shared layout: title, text, a thin
 * line and a row of two equal halves. Each constructor makes its buttons first, connects them to
 * ui::closeDialog() with the answer they stand for, and then hands them to buildLayout(). The
 * buttons are created without a parent and get one when they enter the layout, so a button that
 * skips buildLayout() would have no owner.
 */
#include "plugin_note/activity/dialogs/tips_dialogs.h"

#include "lib_base/translation.h"
#include "lib_base/ui/dialog_presenter.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace iw::plugin_note {

namespace {

// Together with the side margins of 24 this makes the content row 312 wide. In a dialog of that
// width the button row keeps 264, and after the gap of 12 each half gets 126.
constexpr int contentWidth = 264;

// An empty fill gives a transparent button. QColor::name() writes #rrggbb without alpha, so a
// translucent colour is painted opaque.
QPushButton* tipsButton(const QString& text, QColor outline, std::optional<QColor> fill, QColor label) {
    auto* button = new QPushButton(text);
    button->setFixedHeight(42);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QPushButton { border: 1px solid %1; border-radius: 4px; background: %2;"
                                         " color: %3; font-size: 16px; font-weight: normal; }")
                              .arg(outline.name(), fill ? fill->name() : QStringLiteral("transparent"), label.name()));
    return button;
}

// Title, content and a button row whose halves hold the given buttons (nullptr: empty half).
void buildLayout(QDialog* dialog, const QString& title, const QString& content, QPushButton* left, QPushButton* right) {
    dialog->setObjectName(QStringLiteral("tipsDialog"));
    // Restricted to the dialog by its object name, so the white background is not inherited as a
    // rule by the labels and buttons; the name and the selector must change together.
    dialog->setStyleSheet(QStringLiteral("QDialog#tipsDialog { background: white; }"));
    auto* column = new QVBoxLayout(dialog);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* titleLabel = new QLabel(title);
    titleLabel->setObjectName(QStringLiteral("tipsTitle"));
    titleLabel->setAlignment(Qt::AlignCenter);
    titleLabel->setWordWrap(true);
    titleLabel->setStyleSheet(QStringLiteral("color: #383838; font-size: 18px; font-weight: normal;"));
    titleLabel->setContentsMargins(24, 32, 24, 16);
    column->addWidget(titleLabel);

    auto* contentLabel = new QLabel(content);
    contentLabel->setObjectName(QStringLiteral("tipsContent"));
    contentLabel->setWordWrap(true);
    // A fixed width lets the wrapped label work out its height from the text, so long messages
    // grow downwards and not sideways.
    contentLabel->setFixedWidth(contentWidth);
    contentLabel->setStyleSheet(QStringLiteral("color: #868686; font-size: 16px; font-weight: normal;"));
    auto* contentRow = new QHBoxLayout;
    contentRow->setContentsMargins(24, 0, 24, 24);
    contentRow->addWidget(contentLabel);
    column->addLayout(contentRow);

    auto* line = new QFrame;
    line->setFixedHeight(2);
    line->setStyleSheet(QStringLiteral("background: #EFEFEF;"));
    column->addWidget(line);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(24, 16, 24, 16);
    buttons->setSpacing(12);
    // An absent button is replaced by a blank widget of the same height. It takes its share of the
    // stretch, so a lone button keeps to its half and does not spread over the row.
    auto half = [](QPushButton* button) -> QWidget* {
        if (button) return button;
        auto* empty = new QWidget;
        empty->setFixedHeight(42);
        return empty;
    };
    buttons->addWidget(half(left), 1);
    buttons->addWidget(half(right), 1);
    column->addLayout(buttons);
}

}  // namespace

OneButtonTipsDialog::OneButtonTipsDialog(const QString& title, const QString& content, QWidget* parent)
    : QDialog(parent) {
    const QColor red = tipsDestructiveColor;
    QPushButton* confirm = tipsButton(iw::tr(QStringLiteral("txt_confirm")), red, red, Qt::white);
    confirm->setObjectName(QStringLiteral("tipsConfirm"));
    // The sole button answers true; there is no button here that answers false.
    connect(confirm, &QPushButton::clicked, this, [this] { ui::closeDialog(this, true); });
    buildLayout(this, title, content, nullptr, confirm);
}

TwoButtonTipsDialog::TwoButtonTipsDialog(const QString& title, const QString& content, QColor confirmColor, TipsButtonTexts texts,
                                         QWidget* parent)
    : QDialog(parent) {
    const QColor dark(0x38, 0x38, 0x38);
    // Each text falls back on its own, so a caller can replace one and keep the other translated.
    // A text that is set but empty counts as given and leaves the button blank.
    QPushButton* cancel = tipsButton(texts.cancelText.value_or(iw::tr(QStringLiteral("txt_cancel"))), dark, std::nullopt, dark);
    cancel->setObjectName(QStringLiteral("tipsCancel"));
    QPushButton* confirm =
        tipsButton(texts.confirmText.value_or(iw::tr(QStringLiteral("txt_confirm"))), confirmColor, confirmColor, Qt::white);
    confirm->setObjectName(QStringLiteral("tipsConfirm"));
    connect(cancel, &QPushButton::clicked, this, [this] { ui::closeDialog(this, false); });
    connect(confirm, &QPushButton::clicked, this, [this] { ui::closeDialog(this, true); });
    buildLayout(this, title, content, cancel, confirm);
}

}  // namespace iw::plugin_note
