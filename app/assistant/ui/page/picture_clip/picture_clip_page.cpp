/*
 * Puts the crop editor, its button bar and the confirm button together and wires them up. The
 * bar's buttons act directly on the editor, while confirm passes a snapshot of the editor's state
 * to the controller. The controller's cropping flag comes back as a signal and swaps the editor
 * for a spinner.
 */
#include "assistant/ui/page/picture_clip/picture_clip_page.h"

#include "assistant/ui/base_page_widget.h"
#include "assistant/ui/page/picture_clip/crop_editor.h"
#include "assistant/ui/page/picture_clip/picture_clip_logic.h"
#include "lib_base/guarded_context.h"
#include "lib_base/translation.h"
#include "lib_base/ui/loading_spinner.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace iw::assistant {
namespace {

QPushButton* barButton(const QString& symbol, const QString& name) {
    auto* button = new QPushButton(symbol);
    button->setObjectName(name);
    button->setFlat(true);
    button->setFixedSize(48, 48);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; font-size: 24px; }"));
    return button;
}

}  // namespace

// The controller gets this page as the one to close, and merely stores the pointer during
// construction.
PictureClipPage::PictureClipPage(const QString& imagePath, QWidget* parent)
    : QWidget(parent), logic_(std::make_unique<PictureClipLogic>(imagePath, this)) {
    editor_ = new CropEditor();
    // If the picture cannot be read, the editor stays blank and its state() is none, on which
    // confirm() returns at once.
    editor_->load(imagePath);
    stack_ = new QStackedWidget();
    // The order matters: the cropping handler below picks the editor as index 0 and the spinner as
    // index 1.
    stack_->addWidget(editor_);
    stack_->addWidget(new ui::LoadingSpinner());

    auto* body = new QWidget();
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(stack_, 1);
    auto* bar = new QHBoxLayout();
    bar->setContentsMargins(16, 8, 16, 8);
    rotateLeft_ = barButton(QStringLiteral("\u27f2"), QStringLiteral("rotateLeft"));
    rotateRight_ = barButton(QStringLiteral("\u27f3"), QStringLiteral("rotateRight"));
    flip_ = barButton(QStringLiteral("\u21c6"), QStringLiteral("flip"));
    reset_ = barButton(QStringLiteral("\u21ba"), QStringLiteral("reset"));
    // A stretch before each button and one after the last give equal gaps: four buttons, five
    // stretches.
    for (QPushButton* button : {rotateLeft_, rotateRight_, flip_, reset_}) {
        bar->addStretch(1);
        bar->addWidget(button);
    }
    bar->addStretch(1);
    column->addLayout(bar);

    confirm_ = new QPushButton(iw::tr(QStringLiteral("assistant_buttons_confirm")));
    confirm_->setObjectName(QStringLiteral("confirmButton"));
    confirm_->setFlat(true);
    confirm_->setStyleSheet(QStringLiteral("QPushButton { border: none; font-size: 16px; padding: 0 16px; margin-right: 56px; }"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new BasePageWidget(iw::tr(QStringLiteral("assistant_title_picture_clip")), body,
                                         BasePageWidget::TitleAlignment::centre, {confirm_}));

    connect(rotateLeft_, &QPushButton::clicked, editor_, &CropEditor::rotateLeft);
    connect(rotateRight_, &QPushButton::clicked, editor_, &CropEditor::rotateRight);
    connect(flip_, &QPushButton::clicked, editor_, &CropEditor::flip);
    connect(reset_, &QPushButton::clicked, editor_, &CropEditor::reset);
    connect(confirm_, &QPushButton::clicked, this, [this] {
        // While a render runs the editor is hidden, so there is no state to confirm.
        if (!logic_->cropping.value()) startDetached(logic_->confirm(editor_->state()));
    });
    // After a failed render the editor returns with its square, turns and zoom unchanged, so the
    // user can confirm again.
    connect(&logic_->cropping, &ui::ObservableBool::valueChanged, this, [this](bool running) { stack_->setCurrentIndex(running ? 1 : 0); });
}

// Defined here because deleting the controller needs its complete type. As a member it goes before
// the child widgets do, and a confirm() still awaiting its render then stops at its next check.
PictureClipPage::~PictureClipPage() = default;

}  // namespace iw::assistant
