/*
 * Shows whether keyboard sharing is active and hands the page's key events to the controller. The
 * controller's sharingActiveChanged signal drives the picture and texts. event() offers each key
 * to the controller before Qt's usual handling and keeps those it reports as handled. Going back
 * is refused at first: a dialog opens, sharing is held off while it is up, and only a yes closes
 * the page.
 */
#include "assistant/ui/page/keyboard_link/keyboard_state_page.h"

#include "assistant/ui/base_page_widget.h"
#include "assistant/ui/page/keyboard_link/keyboard_state_logic.h"
#include "lib_base/guarded_context.h"
#include "lib_base/routing/page_navigation.h"
#include "lib_base/translation.h"
#include "lib_base/ui/dialog_presenter.h"
#include "lib_base/ui/message_dialog.h"
#include "lib_base/ui/ui_theme.h"

#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace iw::assistant::keyboard_link {
namespace {

QLabel* wrapped(const QString& text, int pixelSize, bool bold = false) {
    auto* label = new QLabel(text);
    label->setWordWrap(true);
    QFont font = ui::bodyFontAt(pixelSize);
    font.setBold(bold);
    label->setFont(font);
    return label;
}

}  // namespace

KeyboardStatePage::KeyboardStatePage(QWidget* parent)
    : QWidget(parent), logic_(DependencyRegistry::instance().find<KeyboardStateLogic>()) {
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(24, 16, 24, 24);
    column->setSpacing(10);
    column->addWidget(wrapped(iw::tr(QStringLiteral("assistant_keyboard_link_current_state")), 14, true));
    // The picture, state text and hint are left empty here; showState() fills them at the end of
    // the constructor, so all three must exist by then.
    picture_ = new QLabel;
    picture_->setAlignment(Qt::AlignCenter);
    column->addWidget(picture_);
    stateText_ = wrapped(QString(), 18, true);
    stateText_->setObjectName(QStringLiteral("stateText"));
    stateText_->setAlignment(Qt::AlignCenter);
    column->addWidget(stateText_);
    stateHint_ = wrapped(QString(), 13);
    stateHint_->setAlignment(Qt::AlignCenter);
    column->addWidget(stateHint_);
    column->addSpacing(12);
    column->addWidget(wrapped(iw::tr(QStringLiteral("assistant_keyboard_link_tips_title")), 14, true));
    for (const char* tip : {"assistant_keyboard_link_tips_active", "assistant_keyboard_link_tips_stay", "assistant_keyboard_link_tips_inkwarden"}) {
        column->addWidget(wrapped(iw::tr(QString::fromLatin1(tip)), 13));
    }
    column->addStretch(1);
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(body);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new BasePageWidget(iw::tr(QStringLiteral("assistant_keyboard_link_keyboard_sharing_title")), scroll));
    // Key events arrive only while the page has focus. It takes focus at once, and the strong
    // policy lets a click or Tab give it back later.
    setFocusPolicy(Qt::StrongFocus);
    setFocus();
    connect(logic_.get(), &KeyboardStateLogic::sharingActiveChanged, this, &KeyboardStatePage::showState);
    // The signal reports changes only, so the present state has to be read once by hand.
    showState(logic_->sharingActive());
}

KeyboardStatePage::~KeyboardStatePage() = default;

// Inactive covers every cause alike: a hidden keyboard, a lost link, an unfocused window or the
// open exit dialog show the same picture and texts.
void KeyboardStatePage::showState(bool active) {
    const QString picture = active ? QStringLiteral(":/assistant/assets/images/svg/keyboard_state_normal.svg")
                                   : QStringLiteral(":/assistant/assets/images/svg/keyboard_state_suspend.svg");
    picture_->setPixmap(QIcon(picture).pixmap(200, 120));
    stateText_->setText(iw::tr(active ? QStringLiteral("assistant_keyboard_link_normal") : QStringLiteral("assistant_keyboard_link_suspend")));
    stateHint_->setText(iw::tr(active ? QStringLiteral("assistant_keyboard_link_tips_normal_content")
                                      : QStringLiteral("assistant_keyboard_link_tips_suspend_content")));
}

// Refuses the pop on each call and only opens the question; the closing itself comes later, from
// the dialog's answer in askToLeave().
bool KeyboardStatePage::allowPop() {
    askToLeave();
    return false;
}

void KeyboardStatePage::askToLeave() {
    // A second back action while the dialog is open must not stack another one.
    if (asking_) return;
    asking_ = true;
    // With sharing held off, sharingActive() is false, so event() stops claiming keys and
    // shortcuts for the tablet while the question is open.
    logic_->holdSharingOff(true);
    auto* content = new QLabel(iw::tr(QStringLiteral("assistant_keyboard_link_exit_page_content")));
    content->setWordWrap(true);
    content->setAlignment(Qt::AlignCenter);
    ui::MessageDialog* dialog =
        ui::messageDialog(content, {.title = iw::tr(QStringLiteral("assistant_keyboard_link_exit_page")),
                                    .confirmButtonStyle = ui::DialogButtonStyle{.background = ui::uiTheme().error,
                                                                                .foreground = ui::uiTheme().onPrimary}});
    dialog->setObjectName(QStringLiteral("keyboardExitDialog"));
    // The page and dialog are passed as parameters and not captured: parameters are kept in the
    // coroutine's frame, while captures would vanish with the temporary lambda at the first wait.
    startDetached([](QPointer<KeyboardStatePage> page, ui::MessageDialog* shown) -> QCoro::Task<> {
        QCoro::Task<std::optional<bool>> showing = ui::showDialog(page, shown, ui::Dismissible::Yes);
        const std::optional<bool> answer = co_await std::move(showing);
        // The page can be destroyed while the dialog is open; nothing of it may be touched then.
        if (!page) co_return;
        // Both are undone whatever the answer, so after a no or a dismissal sharing resumes if its
        // other conditions hold, and the next back action can ask again.
        page->asking_ = false;
        page->logic_->holdSharingOff(false);
        if (answer == true) routing::closePage(page);
    }(this, dialog));
}

// Overrides event() and not keyPressEvent() because QWidget::event() uses Tab to move the focus
// before a key handler would see it. A key the controller does not claim goes on to the usual
// handling.
bool KeyboardStatePage::event(QEvent* event) {
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        if (logic_->handleKey(*static_cast<QKeyEvent*>(event))) {
            event->accept();
            return true;
        }
    }
    // Tab and the like reach the page as shortcuts first: while sharing they belong to the tablet.
    if (event->type() == QEvent::ShortcutOverride && logic_->sharingActive()) {
        // Accepting the override makes Qt deliver the key as an ordinary press instead of running
        // a shortcut, and that press then reaches handleKey() above.
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

}  // namespace iw::assistant::keyboard_link
