/*
 * Builds the widgets around a TextPreviewLogic that the page puts into the registry and removes
 * again on destruction. Data flows one way: the controller's changed signal runs showState, which
 * redraws title and text from the controller. Input goes the other way, as the buttons start the
 * controller's coroutines detached and a click on the title opens a dialog whose confirmation
 * calls renameTo. The new title then comes back through changed.
 */
#include "assistant/ui/page/text_preview/text_preview_page.h"

#include "assistant/ui/base_page_widget.h"
#include "assistant/ui/page/local_file/bottom_menu_bar.h"
#include "assistant/ui/page/text_preview/text_preview_logic.h"
#include "assistant/ui/widget/asset_icon.h"
#include "lib_base/auth_service.h"
#include "lib_base/dependency_registry.h"
#include "lib_base/file_open_service_factory.h"
#include "lib_base/guarded_context.h"
#include "lib_base/translation.h"
#include "lib_base/ui/dialog_presenter.h"

#include <QEvent>
#include <QPointer>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace iw::assistant {
namespace {

bool signedIn() {
    DependencyRegistry& registry = DependencyRegistry::instance();
    // The registration is tested first, so find runs only when there is a service to find.
    return registry.isRegistered<AuthService>() && registry.find<AuthService>()->isLogin();
}

}  // namespace

TextPreviewPage::TextPreviewPage(const QVariant& arguments, std::optional<QString> notePath, QWidget* parent)
    : QWidget(parent), notePath_(std::move(notePath)) {
    logic_ = DependencyRegistry::instance().put(std::make_shared<TextPreviewLogic>());

    auto* body = new QWidget();
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    text_ = new QLabel();
    text_->setWordWrap(true);
    text_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    text_->setContentsMargins(16, 16, 16, 16);
    auto* scroll = new QScrollArea();
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(text_);
    column->addWidget(scroll, 1);
    QList<QWidget*> buttons;
    // Decided once, at construction: when signed out, save_ stays null for the page's whole life,
    // so users of saveButton() must check it.
    if (signedIn()) {
        save_ = bottomMenuButton(assetIcon(QStringLiteral("assets/images/ic_save.svg")), iw::tr(QStringLiteral("assistant_buttons_save")));
        connect(save_, &QToolButton::clicked, this, [this] { startDetached(logic_->saveText(this)); });
        buttons << save_;
    }
    direct_ = bottomMenuButton(assetIcon(QStringLiteral("assets/images/ic_lan_transfer.webp")), iw::tr(QStringLiteral("assistant_file_direct")));
    connect(direct_, &QToolButton::clicked, this, [this] { startDetached(logic_->transfer(this)); });
    buttons << direct_;
    column->addWidget(new BottomMenuBar(buttons));

    more_ = new QToolButton();
    more_->setIcon(assetIcon(QStringLiteral("assets/images/ic_more.svg")));
    more_->setAutoRaise(true);
    connect(more_, &QToolButton::clicked, this, [this] {
        if (notePath_) FileOpenServiceFactory::instance().callFunc(QStringLiteral("openFileHandler"), QVariant(*notePath_));
    });
    // The title starts empty because showState fills it in.
    auto* frame = new BasePageWidget(QString(), body, BasePageWidget::TitleAlignment::centre, {more_});
    title_ = frame->titleLabel();
    title_->setCursor(Qt::PointingHandCursor);
    title_->installEventFilter(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame);

    connect(logic_.get(), &TextPreviewLogic::changed, this, &TextPreviewPage::showState);
    // Comes after title_ and text_ exist and changed is connected: loadText emits changed, which
    // runs showState at once.
    logic_->loadText(arguments);
    showState();
}

// The registry's entry goes first; logic_ still holds the controller until the members are
// destroyed after this body.
TextPreviewPage::~TextPreviewPage() { DependencyRegistry::instance().remove<TextPreviewLogic>({}, RemoveMode::force); }

void TextPreviewPage::showState() {
    title_->setText(logic_->title());
    if (logic_->textIsUrl()) {
        // No web view: the address is a link that opens in the browser.
        const QString target = logic_->text().contains(QStringLiteral("://")) ? logic_->text() : QStringLiteral("http://") + logic_->text();
        text_->setTextFormat(Qt::RichText);
        text_->setText(QStringLiteral("<a href=\"%1\">%2</a>").arg(target.toHtmlEscaped(), logic_->text().toHtmlEscaped()));
        text_->setOpenExternalLinks(true);
        text_->setTextInteractionFlags(Qt::TextBrowserInteraction);
    } else {
        // A fixed plain format shows tags in the text literally instead of letting the label guess
        // and render them.
        text_->setTextFormat(Qt::PlainText);
        text_->setText(logic_->text());
        text_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    }
}

ui::MessageDialog* TextPreviewPage::buildRenameDialog() {
    renameField_ = new QLineEdit(logic_->title());
    // The confirmation uses this guarded pointer and its own share of the controller, so it
    // depends neither on the page nor on renameField_, which each new dialog overwrites. A blank
    // entry leaves the title as it was.
    QPointer<QLineEdit> field(renameField_);
    return ui::messageDialog(renameField_, {.title = iw::tr(QStringLiteral("assistant_alert_title_hint")),
                                            .onConfirm = [logic = logic_, field] {
                                                if (field) logic->renameTo(field->text());
                                            }});
}

bool TextPreviewPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == title_ && event->type() == QEvent::MouseButtonRelease) {
        // The dialog is built before the coroutine starts, while the page surely exists; the page
        // itself is handed over as a QPointer because it may go while the dialog is open.
        startDetached([](QPointer<TextPreviewPage> page, ui::MessageDialog* dialog) -> QCoro::Task<> {
            auto showing = ui::showDialog(page, dialog, ui::Dismissible::Yes);
            co_await std::move(showing);
        }(this, buildRenameDialog()));
        // The release is consumed here, so the label does not handle it as well.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace iw::assistant
