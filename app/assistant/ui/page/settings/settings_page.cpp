/*
 * Draws the settings list from SettingsLogic's getters and throws it away for a new one at each
 * `changed` signal, so the rows keep no state of their own. The constructor connects the signal,
 * then runs onInit(), the first rebuild() and onReady(); the destructor runs onClose(). Taps
 * either push a route or call the logic, whose answer comes back as the next rebuild. The member
 * pointers to single rows hold until that rebuild, and those of rows that need a sign-in are null
 * when signed out.
 */
#include "assistant/ui/page/settings/settings_page.h"

#include "assistant/common/format_util.h"
#include "assistant/common/string_utils.h"
#include "assistant/ui/base_page_widget.h"
#include "assistant/ui/divided_block.h"
#include "assistant/ui/page/language/bind_listener.h"
#include "assistant/ui/page/page_text.h"
#include "assistant/ui/page/settings/settings_logic.h"
#include "assistant/ui/page/settings/user_avatar.h"
#include "assistant/ui/simple_tile.h"
#include "lib_base/auth_service.h"
#include "lib_base/bind_status.h"
#include "lib_base/dependency_registry.h"
#include "assistant/ui/page/registered.h"
#include "lib_base/ext_string.h"
#include "lib_base/guarded_context.h"
#include "lib_base/routing/page_navigation.h"
#include "lib_base/server_addresses.h"
#include "lib_base/translation.h"
#include "lib_base/ui/dialog_presenter.h"
#include "lib_base/ui/message_dialog.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace iw::assistant {
namespace {

constexpr int kAssistantNavigator = 123;

SimpleTile* tile(const QString& title, std::function<void()> onTap, std::optional<QString> value = std::nullopt) {
    return new SimpleTile(SimpleTileFields{.title = title, .value = std::move(value), .onTap = std::move(onTap), .arrow = true});
}

std::function<void()> opens(const char* route) {
    // Keeps the bare pointer, so route has to outlive the row; the callers pass string literals.
    return [route] { routing::pushRoute(kAssistantNavigator, QString::fromLatin1(route)); };
}

// A block row that runs its action on a tap anywhere on it.
class TappableRow : public QWidget {
public:
    explicit TappableRow(std::function<void()> onTap) : onTap_(std::move(onTap)) { setCursor(Qt::PointingHandCursor); }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        // A release outside the row does nothing, so a press can be taken back by dragging away.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onTap_) onTap_();
    }

private:
    std::function<void()> onTap_;
};

bool switchOffered() {
    const auto auth = registered<AuthService>();
    // Without an AuthService there is no bind status, and the switch is not offered.
    return auth && auth->bindValue() == BindStatus::bind;
}

}  // namespace

SettingsPage::SettingsPage(QWidget* parent) : QWidget(parent) {
    logic_ = DependencyRegistry::instance().put(std::make_shared<SettingsLogic>(this));
    auto* scroll = new QScrollArea();
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    list_ = new QWidget();
    column_ = new QVBoxLayout(list_);
    column_->setContentsMargins(16, 16, 16, 16);
    column_->setSpacing(16);
    scroll->setWidget(list_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new BasePageWidget(t("assistant_settings_tile"), scroll));
    connect(logic_.get(), &SettingsLogic::changed, this, &SettingsPage::rebuild);
    // SettingsLogic is not a Lifecycle, so the page drives it itself: onInit() reads the login
    // state, which the first rebuild() needs, and onReady() starts the queries once there are rows
    // to update.
    logic_->onInit();
    rebuild();
    logic_->onReady();
}

SettingsPage::~SettingsPage() {
    // Called by hand, because row callbacks hold shared pointers to the logic and can keep it
    // alive after the registry has let it go; its listeners must end now.
    logic_->onClose();
    DependencyRegistry::instance().remove<SettingsLogic>({}, RemoveMode::force);
}

void SettingsPage::rebuild() {
    // takeAt() hands over the item, which does not own its widget, so the two are deleted
    // separately; the stretch at the end has no widget.
    while (QLayoutItem* item = column_->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // Later: the row that asked for the change may still be handling its tap.
            widget->hide();
            // Taken out of list_ at once: the search for children in rowTitles() and row() would
            // otherwise find the old rows until their deletion.
            widget->setParent(nullptr);
            widget->deleteLater();
        }
        delete item;
    }
    // These widgets are on their way out; a pointer stays null when its row is not built again.
    storageBar_ = nullptr;
    storageText_ = nullptr;
    autoSyncRow_ = nullptr;
    repairLink_ = nullptr;
    const bool signedIn = logic_->isLoggedIn();
    std::vector<QWidget*> first{header()};
    if (signedIn) first.push_back(storage());
    column_->addWidget(dividedBlock(first));

    std::vector<QWidget*> general{tile(t("assistant_keyboard_link_title"), opens("/keyboardLink")),
                                  tile(t("assistant_settings_label_locales"), opens("/settings/language"))};
    if (signedIn) {
        general.push_back(tile(t("assistant_settings_label_myscript_manager"), opens("/languageTest")));
        general.push_back(syncFolder());
        general.push_back(autoSync());
    }
    general.push_back(tile(t("assistant_settings_label_temp_clear"), [logic = logic_] { logic->clearTempDir(); }, nFormatter(logic_->tempSize())));
    general.push_back(tile(t("assistant_feedback_feedback"), opens("/feedback")));
    general.push_back(tile(t("assistant_settings_label_about_app"), opens("/settings/about")));
    column_->addWidget(dividedBlock(general));
    if (signedIn) column_->addWidget(dividedBlock({signOut()}));
    // Takes the spare height, so the blocks stay at the top.
    column_->addStretch(1);
}

QWidget* SettingsPage::header() {
    // A login without a record occurs, for instance after the token listener has reset it; both
    // tests together allow reading *userInfo() below.
    const bool withUser = logic_->isLoggedIn() && logic_->userInfo();
    auto* row = new TappableRow(opens(withUser ? "/user/info" : "/login"));
    row->setObjectName(QStringLiteral("header"));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(16, 13, 16, 13);
    line->setSpacing(12);
    line->addWidget(new UserAvatar(withUser ? logic_->userInfo()->url().value_or(QString()) : QString(), 64));
    auto* texts = new QVBoxLayout();
    headerName_ = new QLabel();
    headerDetail_ = new QLabel();
    headerName_->setObjectName(QStringLiteral("headerName"));
    headerDetail_->setObjectName(QStringLiteral("headerDetail"));
    if (withUser) {
        const UserInfoEntity& user = *logic_->userInfo();
        // In private mode the masked email takes the place of the name and there is no detail
        // line.
        if (F::isPrivate()) {
            headerName_->setText(maskEmail(user.email).value_or(QString()));
        } else {
            headerName_->setText(user.userName.value_or(QString()));
            // When maskEmail yields nothing the masked telephone is used; with neither, the text
            // is empty and the label is hidden below.
            headerDetail_->setText(maskEmail(user.email).value_or(maskPhone(user.telephone).value_or(QString())));
        }
    } else {
        headerName_->setText(t("assistant_sign_in_item"));
    }
    headerDetail_->setVisible(!headerDetail_->text().isEmpty());
    texts->addWidget(headerName_);
    texts->addWidget(headerDetail_);
    line->addLayout(texts, 1);
    auto* chevron = new QLabel(QStringLiteral("›"));
    chevron->setStyleSheet(QStringLiteral("color: #999999; font-size: 20px;"));
    line->addWidget(chevron);
    return row;
}

QWidget* SettingsPage::storage() {
    auto* row = new TappableRow([logic = logic_] { startDetached(logic->capacityQuery()); });
    row->setObjectName(QStringLiteral("storage"));
    auto* column = new QVBoxLayout(row);
    column->setContentsMargins(16, 13, 16, 13);
    column->addWidget(new QLabel(ExtString::toPrivate(t("assistant_drive_storage"))));
    storageBar_ = new QProgressBar();
    storageBar_->setRange(0, 1000);
    // The bar counts in thousandths and the cast cuts the rest: a ratio of 0.25 gives 250, 0.9999
    // gives 999.
    storageBar_->setValue(static_cast<int>(logic_->capacityRatio() * 1000));
    storageBar_->setTextVisible(false);
    storageBar_->setFixedHeight(6);
    column->addWidget(storageBar_);
    storageText_ = new QLabel(iw::trArgs(QStringLiteral("assistant_unused_storage"), logic_->capacityTexts()));
    column->addWidget(storageText_);
    return row;
}

QWidget* SettingsPage::syncFolder() {
    auto* block = new QWidget();
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 8);
    column->setSpacing(0);
    column->addWidget(new SimpleTile(SimpleTileFields{.title = t("assistant_settings_label_sync_dir_setting"),
                                                      .value = logic_->syncDirDisplay(),
                                                      .onTap = [logic = logic_] { startDetached(logic->changeSyncDir()); },
                                                      .arrow = true,
                                                      .showValueTooltip = true}));
    auto* hint = new QWidget();
    auto* line = new QHBoxLayout(hint);
    line->setContentsMargins(16, 0, 16, 0);
    auto* prefix = new QLabel(t("assistant_settings_sync_overlay_hint_prefix"));
    prefix->setStyleSheet(QStringLiteral("color: #888888;"));
    auto* link = new QPushButton(t("assistant_settings_sync_overlay_try_repair"));
    link->setFlat(true);
    link->setCursor(Qt::PointingHandCursor);
    link->setStyleSheet(QStringLiteral("QPushButton { border: none; color: #1a73e8; text-decoration: underline; }"));
    connect(link, &QPushButton::clicked, this, [logic = logic_] { startDetached(logic->repairExplorerOverlay()); });
    repairLink_ = link;
    line->addWidget(prefix);
    line->addWidget(link);
    line->addStretch(1);
    column->addWidget(hint);
    return block;
}

QWidget* SettingsPage::autoSync() {
    // The bind status is asked inside the builder, so each run of it decides anew whether the
    // switch is there; without trialBuild the tile has its title alone.
    auto* listener = new BindListener([logic = logic_] {
        SimpleTileFields fields{.title = t("assistant_settings_label_auto_sync_setting")};
        if (switchOffered()) {
            fields.trialBuild = [logic] {
                auto* box = new QCheckBox();
                box->setObjectName(QStringLiteral("autoSyncSwitch"));
                box->setChecked(logic->autoSyncOpen());
                // clicked comes from the user and not from setChecked(). The box turns at once;
                // when changeAutoSync() refuses or the dialog is declined, `changed` rebuilds the
                // row from autoSyncOpen() and the box turns back.
                QObject::connect(box, &QCheckBox::clicked, box, [logic](bool checked) { startDetached(logic->changeAutoSync(checked)); });
                return static_cast<QWidget*>(box);
            };
        }
        return static_cast<QWidget*>(new SimpleTile(std::move(fields)));
    });
    autoSyncRow_ = listener;
    return listener;
}

QCheckBox* SettingsPage::autoSyncSwitch() const {
    // Searched at each call rather than stored, since the box is made by the builder; null when
    // signed out or when the switch is not offered.
    return autoSyncRow_ ? autoSyncRow_->findChild<QCheckBox*>(QStringLiteral("autoSyncSwitch")) : nullptr;
}

QWidget* SettingsPage::signOut() {
    auto* button = new QPushButton(t("assistant_settings_btn_quit"));
    button->setObjectName(QStringLiteral("signOut"));
    button->setFlat(true);
    button->setMinimumHeight(48);
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; color: #d32f2f; }"));
    connect(button, &QPushButton::clicked, this, [this] {
        auto* text = new QLabel(t("assistant_settings_logout_alert_detail"));
        text->setAlignment(Qt::AlignCenter);
        text->setWordWrap(true);
        QPointer<SettingsPage> self(this);
        // The page and the dialog are parameters and not captures: a coroutine copies its
        // parameters into its frame, while captures stay in the lambda object, which is gone when
        // this slot returns and the dialog is still open.
        auto confirm = [](QPointer<SettingsPage> page, ui::MessageDialog* dialog) -> QCoro::Task<> {
            auto pendingShowDialog = ui::showDialog(page, dialog, ui::Dismissible::Yes);
            const std::optional<bool> confirmed = co_await std::move(pendingShowDialog);
            // The page may have been destroyed while the dialog was open, and a dismissed dialog
            // gives no value, which counts as a no.
            if (page && confirmed.value_or(false)) page->logic_->logout();
        };
        startDetached(confirm(self, ui::messageDialog(text, {.title = t("assistant_settings_logout_alert_title")})));
    });
    return button;
}

QStringList SettingsPage::rowTitles() const {
    QStringList titles;
    if (headerName_) titles << headerName_->text();
    if (storageBar_) titles << QStringLiteral("storage");
    for (SimpleTile* tile : list_->findChildren<SimpleTile*>()) {
        if (tile->isHidden() || tile->titleLabel()->text().isEmpty()) continue;
        titles << tile->titleLabel()->text();
    }
    if (auto* button = list_->findChild<QPushButton*>(QStringLiteral("signOut"))) titles << button->text();
    return titles;
}

// Compares with the shown, translated title and returns the first match; null for a row that is
// not built, such as the sync folder when signed out. The pointer holds until the next rebuild.
SimpleTile* SettingsPage::row(const QString& title) const {
    for (SimpleTile* tile : list_->findChildren<SimpleTile*>())
        if (tile->titleLabel()->text() == title) return tile;
    return nullptr;
}

}  // namespace iw::assistant
