/*
 * Asks the user a yes-or-no question under a title and a body text. The constructor builds the
 * whole column of heading, body, divider and button row, and wires each button to ui::closeDialog
 * with its own answer. TipsDialog::ask creates the dialog, hands it to ui::showDialog and passes
 * the resulting optional on unchanged: false for cancel, true for confirm.
 */
#include "calendar/app/widgets/tips_dialog.h"

#include "lib_base/translation.h"
#include "lib_base/ui/dialog_presenter.h"
#include "lib_base/ui/ui_theme.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace iw::calendar {
namespace {

QLabel* textBlock(const QString& text, int pixelSize, const char* colour, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setFont(ui::bodyFontAt(pixelSize));
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("color: %1;").arg(QLatin1String(colour)));
    return label;
}

QPushButton* button(const QString& text, const char* style, QWidget* parent) {
    auto* made = new QPushButton(text, parent);
    made->setFixedHeight(TipsDialog::kButtonHeight);
    made->setFont(ui::bodyFontAt(16));
    made->setCursor(Qt::PointingHandCursor);
    made->setStyleSheet(QLatin1String(style));
    return made;
}

}  // namespace

TipsDialog::TipsDialog(const QString& title, const QString& content, const QString& confirmText, QWidget* parent)
    : QDialog(parent),
      cancel_(button(iw::tr(QStringLiteral("to_do_cancel")),
                     "QPushButton { color: #383838; background: white; border: 1px solid #383838; border-radius: 4px; }", this)),
      confirm_(button(confirmText, "QPushButton { color: white; background: #E2473E; border: 1px solid #E2473E; border-radius: 4px; }",
                      this)) {
    setObjectName(QStringLiteral("tipsDialog"));
    setAttribute(Qt::WA_StyledBackground);
    // The id selector keeps the white background on the dialog itself; a bare rule would cascade
    // into the labels and buttons.
    setStyleSheet(QStringLiteral("#tipsDialog { background: white; }"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 16);
    column->setSpacing(16);
    QLabel* heading = textBlock(title, 18, "#383838", this);
    heading->setAlignment(Qt::AlignCenter);
    column->addWidget(heading);
    QLabel* body = textBlock(content, 16, "#868686", this);
    // With word wrap on, the fixed width decides where lines break, so a long text makes the
    // dialog taller, not wider.
    body->setFixedWidth(kContentWidth);
    column->addWidget(body, 0, Qt::AlignHCenter);
    auto* line = new QFrame(this);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: #EFEFEF;"));
    column->addWidget(line);
    auto* actions = new QHBoxLayout;
    actions->setSpacing(12);
    // Equal stretch factors give both buttons the same width, whatever the length of their labels.
    actions->addWidget(cancel_, 1);
    actions->addWidget(confirm_, 1);
    column->addLayout(actions);
    connect(cancel_, &QPushButton::clicked, this, [this] { ui::closeDialog(this, false); });
    connect(confirm_, &QPushButton::clicked, this, [this] { ui::closeDialog(this, true); });
}

// The strings are taken by value because a coroutine's reference parameters could dangle once it
// suspends.
QCoro::Task<std::optional<bool>> TipsDialog::ask(QWidget* parent, QString title, QString content, QString confirmText) {
    QCoro::Task<std::optional<bool>> shown = ui::showDialog(parent, new TipsDialog(title, content, confirmText), ui::Dismissible::Yes);
    co_return co_await std::move(shown);
}

}  // namespace iw::calendar
