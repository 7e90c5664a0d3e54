#include "assistant/ui/page/user_info/user_info_page.h"

#include "assistant/ui/base_page_widget.h"
#include "assistant/ui/divided_block.h"
#include "assistant/ui/page/page_text.h"
#include "assistant/ui/page/settings/user_avatar.h"
#include "assistant/ui/page/user_info/photo_sheet.h"
#include "assistant/ui/page/user_info/user_info_logic.h"
#include "assistant/ui/simple_tile.h"
#include "lib_base/guarded_context.h"
#include "lib_base/routing/page_navigation.h"
#include "lib_base/routing/route_entry.h"
#include "lib_base/server_addresses.h"
#include "lib_base/translation.h"
#include "lib_base/ui/dialog_presenter.h"
#include "lib_base/ui/message_dialog.h"
#include "lib_base/ui/ui_theme.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace iw::assistant {
namespace {

constexpr int kAssistantNavigator = 123;
constexpr int kAvatarSize = 36;

QString shown(const std::optional<QString>& value) { return value.value_or(QString()).isEmpty() ? t("assistant_userinfo_unset") : *value; }

SimpleTile* row(const char* name, const QString& title, std::function<void()> onTap, std::optional<QString> value,
                std::function<QWidget*()> trailing = {}) {
    auto* tile = new SimpleTile(SimpleTileFields{
        .title = title, .value = std::move(value), .onTap = std::move(onTap), .trialBuild = std::move(trailing), .arrow = true});
    tile->setObjectName(QString::fromLatin1(name));
    return tile;
}

void push(const QString& name, const QVariant& arguments = {}) { routing::pushRoute(kAssistantNavigator, name, arguments); }

}  // namespace

UserInfoPage::UserInfoPage(QWidget* parent) : QWidget(parent) {
    logic_ = DependencyRegistry::instance().put(std::make_shared<UserInfoLogic>());
    auto* scroll = new QScrollArea();
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* list = new QWidget();
    column_ = new QVBoxLayout(list);
    column_->setContentsMargins(16, 16, 16, 16);
    column_->setSpacing(16);
    scroll->setWidget(list);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new BasePageWidget(t("assistant_userinfo_title"), scroll, BasePageWidget::TitleAlignment::centre));
    connect(logic_.get(), &UserInfoLogic::userInfoChanged, this, &UserInfoPage::rebuild);
    rebuild();
}

UserInfoPage::~UserInfoPage() { DependencyRegistry::instance().remove<UserInfoLogic>({}, RemoveMode::force); }

void UserInfoPage::rebuild() {
    while (QLayoutItem* item = column_->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // Later: the row that asked for the change may still be handling its tap.
            widget->hide();
            widget->setParent(nullptr);
            widget->deleteLater();
        }
        delete item;
    }
    if (!logic_->userInfo()) return;
    const UserInfoEntity& user = *logic_->userInfo();
    const bool isPrivate = F::isPrivate();
    if (!isPrivate) {
        column_->addWidget(dividedBlock(
            {avatarRow(), row(
                              "nicknameRow", t("assistant_userinfo_label_nickname"), [this] { editName(); }, shown(user.userName))}));
    }
    const QString telephone = user.telephone.value_or(QString());
    const QString countryCode = user.countryCode.value_or(QString());
    std::vector<QWidget*> account;
    if (!isPrivate) {
        account.push_back(row(
            "phoneRow", t("assistant_userinfo_label_telephone"),
            [telephone, countryCode] {
                if (telephone.isEmpty())
                    push(QStringLiteral("/bindingPhone"));
                else
                    push(routing::routeWithQuery(QStringLiteral("/validOldPhone"),
                                                 {{QStringLiteral("phone"), telephone}, {QStringLiteral("countryCode"), countryCode}}));
            },
            shown(user.telephone)));
    }
    const QVariant email = user.email ? QVariant(*user.email) : QVariant();
    account.push_back(row(
        "emailRow", t("assistant_userinfo_label_email"), [email] { push(QStringLiteral("/bindingEmail"), email); }, shown(user.email)));
    const bool byEmail = isPrivate || telephone.isEmpty() || countryCode.isEmpty();
    account.push_back(row(
        "passwordRow", t("assistant_settings_label_pwd_modify"),
        [byEmail] { push(byEmail ? QStringLiteral("/validEmailCode") : QStringLiteral("/validPhoneCode")); }, std::nullopt));
    column_->addWidget(dividedBlock(account));
    column_->addWidget(dividedBlock({deleteRow()}));
    column_->addStretch(1);
}

QWidget* UserInfoPage::avatarRow() {
    const QString address = logic_->userInfo()->url().value_or(QString());
    return row(
        "avatarRow", t("assistant_userinfo_label_avatar"), [this] { openSheet(); }, std::nullopt,
        [address] {
            auto* avatar = new UserAvatar(address, kAvatarSize);
            avatar->setObjectName(QStringLiteral("profileAvatar"));
            return avatar;
        });
}

QWidget* UserInfoPage::deleteRow() {
    auto* button = new QPushButton(t("assistant_userinfo_label_account_clear"));
    button->setObjectName(QStringLiteral("deleteRow"));
    button->setFlat(true);
    button->setMinimumHeight(52);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; font-size: 16px; color: %1; }").arg(ui::uiTheme().error.name()));
    connect(button, &QPushButton::clicked, this, &UserInfoPage::confirmDelete);
    return button;
}

void UserInfoPage::openSheet() {
    const auto run = [](QPointer<UserInfoPage> page) -> QCoro::Task<> {
        auto showing = ui::showDialog(page, new PhotoSheet(), ui::Dismissible::Yes);
        const std::optional<bool> album = co_await std::move(showing);
        if (page && album.value_or(false)) page->logic_->openPhoto(page->window());
    };
    startDetached(run(this));
}

void UserInfoPage::editName() {
    const auto run = [](QPointer<UserInfoPage> page, QVariantMap arguments) -> QCoro::Task<> {
        auto editing = routing::pushRouteForResult(kAssistantNavigator, QStringLiteral("/updateText"), arguments);
        const QVariant name = co_await std::move(editing);
        if (!page || name.typeId() != QMetaType::QString) co_return;
        QCoro::Task<> saving = page->logic_->saveName(name.toString().trimmed());
        co_await std::move(saving);
    };
    const UserInfoEntity& user = *logic_->userInfo();
    startDetached(run(this, QVariantMap{{QStringLiteral("title"), t("assistant_userinfo_label_nickname")},
                                        {QStringLiteral("hint"), t("assistant_userinfo_input_hint_nickname")},
                                        {QStringLiteral("maxLength"), 15},
                                        {QStringLiteral("validMinLength"), 5},
                                        {QStringLiteral("initText"), user.userName.value_or(QString())}}));
}

void UserInfoPage::confirmDelete() {
    auto* text = new QLabel(t("assistant_userinfo_alert_confirm_account_unregister_detail"));
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    const QColor error = ui::uiTheme().error;
    auto* dialog =
        ui::messageDialog(text, {.title = t("assistant_userinfo_label_account_clear"),
                                 .cancelText = t("assistant_buttons_cancel"),
                                 .confirmText = t("assistant_userinfo_confirm_unregister"),
                                 .confirmButtonStyle = ui::DialogButtonStyle{.background = error.lighter(185), .foreground = error}});
    const auto run = [](QPointer<UserInfoPage> page, ui::MessageDialog* shown) -> QCoro::Task<> {
        auto showing = ui::showDialog(page, shown, ui::Dismissible::Yes);
        const std::optional<bool> confirmed = co_await std::move(showing);
        if (page && confirmed.value_or(false))
            push(F::isPrivate() ? QStringLiteral("/unregisterWithEmail") : QStringLiteral("/unregisterWithPhone"));
    };
    startDetached(run(this, dialog));
}

}  // namespace iw::assistant
