/*
 * Loads and changes what the settings page shows: members are updated, then `changed` tells the
 * page to read the getters again. onInit() registers the listeners for user, switch and token,
 * onReady() starts the first queries and adds the sync folder's listener, and onClose() cancels
 * all four. The queries run as detached coroutines which the page does not wait for, so those that
 * write members after a wait hold a QPointer and test it first. A failed account or capacity query
 * leaves the shown values alone.
 */
#include "assistant/ui/page/settings/settings_logic.h"

#include "assistant/common/format_util.h"
#include "assistant/model/net/rest_client.h"
#include "assistant/routes/init_services.h"
#include "assistant/service/service_helper.h"
#include "assistant/ui/page/settings/cache_folder.h"
#include "core/iw_error.h"
#include "lib_base/alog.h"
#include "lib_base/auth_service.h"
#include "lib_base/dependency_registry.h"
#include "assistant/ui/page/registered.h"
#include "lib_base/file_open_service_factory.h"
#include "lib_base/guarded_context.h"
#include "lib_base/interface_locale.h"
#include "lib_base/local_paths.h"
#include "lib_base/server_addresses.h"
#include "lib_base/settings_service.h"
#include "lib_base/sync_directory/file_system_ops.h"
#include "lib_base/sync_directory/sync_directory_service.h"
#include "lib_base/translation.h"
#include "lib_base/ui/dialog_presenter.h"
#include "lib_base/ui/message_dialog.h"
#include "lib_base/ui/toast_util.h"

#include <new_sync/net/cloud_mgr.h>
#include <shared_prefs/shared_preferences.h>
#include <sync_overlay/sync_overlay.h>

#include <QLabel>

#include <cstring>
#include <QStandardPaths>
#include <QtConcurrent/QtConcurrentRun>
#include <qcoro/qcorofuture.h>

namespace iw::assistant {
namespace {

// The callers test the pointer and skip their step when it is null.
std::shared_ptr<AuthService> auth() { return registered<AuthService>(); }
std::shared_ptr<SettingsService> settings() { return registered<SettingsService>(); }

QString translated(const char* key) { return iw::tr(QString::fromLatin1(key)); }

// The sign-out's end of the push channel, sent with the token as it was before the sign-out.
QCoro::Task<> sendSynchronizeEnd(QString baseUrl, QString token) {
    // Held in the coroutine's frame, so the client lives until the request has ended although
    // nobody waits for this task.
    const auto cloud = std::make_shared<file_sync::CloudMgr>();
    QCoro::Task<http::HttpResponse> sent = cloud->synchronizeEndByTempToken(std::move(baseUrl), std::move(token));
    co_await std::move(sent);
}

}  // namespace

SettingsLogic::SettingsLogic(QWidget* page) : page_(page) {}

SettingsLogic::~SettingsLogic() { onClose(); }

QString SettingsLogic::cacheFolder() { return QStandardPaths::writableLocation(QStandardPaths::CacheLocation); }

QString SettingsLogic::getDot() {
    // Chinese and Japanese have full-width marks of their own; the other languages, German for
    // instance, get the plain one.
    const QLocale::Language language = interfaceLocale().language();
    return language == QLocale::Chinese || language == QLocale::Japanese ? QStringLiteral("。") : QStringLiteral(".");
}

QString SettingsLogic::getDot2() {
    const QLocale::Language language = interfaceLocale().language();
    return language == QLocale::Chinese || language == QLocale::Japanese ? QStringLiteral("，") : QStringLiteral(",");
}

void SettingsLogic::onInit() {
    QPointer<SettingsLogic> self(this);
    userListener_ = service_helper::listenUser([self](const std::optional<UserInfoEntity>&) {
        if (self) self->onUserChanged();
    });
    if (auto store = settings()) {
        autoSyncListener_ = store->settingsBox().listenKey(settings_keys::isAutoSyncOpen, [self](const StoreJson& value) {
            ALog(QStringLiteral("isAutoSyncOpen change ") + QString::fromStdString(value.dump()));
            // A value that is not a boolean, such as null, counts as off.
            if (self) self->setAutoSyncOpen(value.is_boolean() && value.get<bool>());
        });
    }
    // Set here so that the page's first build, right after onInit(), already knows the login
    // state.
    isLoggedIn_ = service_helper::isLogin();
    if (auto users = auth()) {
        tokenListener_ = users->listenKey(auth_keys::token, [self](const StoreJson& value) {
            // Acts on a token that is gone; a renewed token comes with a value and leaves the
            // record in place.
            if (!self || !value.is_null()) return;
            self->userInfo_.reset();
            emit self->changed();
        });
    }
}

void SettingsLogic::onUserChanged() {
    isLoggedIn_ = service_helper::isLogin();
    // The header shows the stored record as it is now (a new avatar, a new name).
    userInfo_ = service_helper::userInfo();
    // Zeroed first, so that the numbers of a former user do not stay while the query runs; when
    // signed out, capacityQuery() returns at once and the zeros remain.
    capacityTexts_ = {nFormatter(0), nFormatter(0)};
    capacityRatio_ = 0.0;
    emit changed();
    startDetached(capacityQuery());
}

void SettingsLogic::onReady() {
    onRefresh();
    _initSettingPath();
    if (auto store = settings()) setAutoSyncOpen(store->isAutoSyncOpen());
}

void SettingsLogic::onRefresh() {
    startDetached(initTempSize());
    startDetached(capacityQuery());
    startDetached(getUserInfo());
}

void SettingsLogic::onClose() {
    // Each remover is emptied after its call, so a second onClose() does nothing: the page's
    // destructor calls it and this class's destructor calls it again.
    for (KeyValueStore::RemoveListener* cancel : {&userListener_, &autoSyncListener_, &rootPathListener_, &tokenListener_}) {
        if (*cancel) (*cancel)();
        *cancel = nullptr;
    }
}

QCoro::Task<> SettingsLogic::getUserInfo() {
    if (!service_helper::isLogin()) co_return;
    QPointer<SettingsLogic> self(this);
    userInfo_ = service_helper::userInfo();
    emit changed();
    try {
        auto pendingQueryUser = NetClient::_getInstance().client.queryUser();
        const BaseHttpResponse<UserInfoEntity> answer = co_await std::move(pendingQueryUser);
        // Goes to the store and not to userInfo_: onUserChanged() picks it up from there. That
        // method must not call getUserInfo(), or each answer would start the next query.
        if (self && answer.data) service_helper::setUserInfo(*answer.data);
    } catch (...) {
        // The header keeps what it shows.
    }
}

QCoro::Task<> SettingsLogic::capacityQuery() {
    if (!service_helper::isLogin()) co_return;
    QPointer<SettingsLogic> self(this);
    try {
        auto pendingCapacityQuery = NetClient::_getInstance().client.capacityQuery();
        const CapacityResultEntity answer = co_await std::move(pendingCapacityQuery);
        if (!self) co_return;
        const qint64 used = answer.usedCapacity.value_or(0);
        const qint64 total = answer.totalCapacity.value_or(0);
        capacityTexts_ = {nFormatter(used), nFormatter(total)};
        // A total of 0, which also stands for a missing one, would divide by zero; 5 of 20 gives
        // 0.25.
        capacityRatio_ = total == 0 ? 0.0 : static_cast<double>(used) / static_cast<double>(total);
        emit changed();
    } catch (...) {
        // The storage row keeps what it shows.
    }
}

QCoro::Task<> SettingsLogic::initTempSize() {
    QPointer<SettingsLogic> self(this);
    // The folder walk blocks, so it runs on a pool thread. The path is computed here and captured;
    // the worker does not touch this object, which may be destroyed meanwhile.
    auto pendingRun = QtConcurrent::run([folder = cacheFolder()] { return cacheSizeBelow(folder); });
    const qint64 size = co_await std::move(pendingRun);
    if (!self) co_return;
    tempSize_ = size;
    emit changed();
}

void SettingsLogic::clearTempDir() {
    const QString what = translated("assistant_settings_label_temp_clear");
    try {
        clearCacheFolder(cacheFolder());
        tempSize_ = 0;
        emit changed();
        ui::toast_util::showSuccess(iw::trArgs(QStringLiteral("assistant_operate_succeed_hint"), {what}));
    } catch (const FileSystemError& error) {
        // strerror gives its text in the local encoding, which need not be UTF-8.
        const QString osMessage = QString::fromLocal8Bit(std::strerror(error.code()));
        QString text = iw::trArgs(QStringLiteral("assistant_operate_failed_hint"), {what}) + getDot();
        if (!osMessage.isEmpty()) text += osMessage + QLatin1Char(' ') + error.path();
        else text += QString::fromUtf8(error.what()) + getDot2() + error.path();
        ui::toast_util::showError(text);
    } catch (const std::exception& error) {
        ui::toast_util::showError(iw::trArgs(QStringLiteral("assistant_operate_failed_hint"), {what}) + getDot() +
                                  QString::fromUtf8(error.what()));
    }
    // A block of its own: the preferences are emptied even when the folder failed above, and a
    // failure here is logged without a toast.
    try {
        prefs::sharedPreferences().clear();
    } catch (const std::exception& error) {
        ALog(QStringLiteral("clearTempDir: preferences not emptied: ") + QString::fromUtf8(error.what()), ALogMode::error);
    }
}

void SettingsLogic::setAutoSyncOpen(bool open) {
    // A new value can arrive twice, from changeAutoSync() and from the store's listener; the
    // second arrival stops here without another rebuild.
    if (autoSyncOpen_ == open) return;
    autoSyncOpen_ = open;
    emit changed();
}

QCoro::Task<> SettingsLogic::changeAutoSync(bool value) {
    const TimePoint now = clock().now();
    // The cast drops fractions: after 2.9 s the count is 2 and the change is refused, from 3.0 s
    // on it passes. The very first change has no stamp and passes.
    if (lastAutoSyncChange_ &&
        std::chrono::duration_cast<std::chrono::seconds>(now - *lastAutoSyncChange_).count() < kAutoSyncQuietSeconds) {
        ui::toast_util::showToast(translated("assistant_operation_throttled_hint"));
        emit changed();  // the switch goes back to what is stored
        co_return;
    }
    // Stamped before the dialog, so a change declined there also starts the quiet time; a refused
    // attempt above does not extend it.
    lastAutoSyncChange_ = now;
    const std::shared_ptr<SettingsService> store = settings();
    if (!store) co_return;
    if (value == store->isAutoSyncOpen()) {
        setAutoSyncOpen(value);
        co_return;
    }
    QPointer<SettingsLogic> self(this);
    auto* text = new QLabel(translated(value ? "assistant_settings_dialog_confirm_operate_auto_sync"
                                             : "assistant_settings_dialog_confirm_operate_auto_sync_close"));
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignCenter);
    ui::MessageDialog* dialog = ui::messageDialog(text, {.title = translated("assistant_alert_title_hint")});
    auto pendingShowDialog = ui::showDialog(page_, dialog, ui::Dismissible::No);
    const std::optional<bool> confirmed = co_await std::move(pendingShowDialog);
    if (!self) co_return;
    // A dialog closed without an answer counts as a no.
    if (confirmed.value_or(false)) {
        store->setIsAutoSyncOpen(value);
        setAutoSyncOpen(value);
    } else {
        emit changed();  // the switch keeps its old position
    }
}

void SettingsLogic::_initSettingPath() {
    startDetached(_refreshSyncDirDisplay());
    QPointer<SettingsLogic> self(this);
    if (auto store = settings()) {
        // The key carries the user id of this moment. A second onReady() without onClose() in
        // between would overwrite the remover of the first listener, so it runs once per page.
        rootPathListener_ = store->settingsBox().listenKey(settings_keys::rootPathPrefix + util::getUserId(), [self](const StoreJson&) {
            if (self) startDetached(self->_refreshSyncDirDisplay());
        });
    }
}

QCoro::Task<> SettingsLogic::_refreshSyncDirDisplay() {
    QPointer<SettingsLogic> self(this);
    // Kept in a local until the wait is over, as the object may be gone by then.
    QString shown;
    if (auto service = registered<SyncDirectoryService>()) {
        auto pendingRefreshDisplayPath = service->refreshDisplayPath();
        co_await std::move(pendingRefreshDisplayPath);
        // Read after the refresh has ended, otherwise the old path would show.
        shown = service->displayPath();
    } else {
        shown = util::resolveSyncPath();
    }
    if (!self) co_return;
    syncDirDisplay_ = shown;
    emit changed();
}

QCoro::Task<> SettingsLogic::changeSyncDir() {
    QPointer<SettingsLogic> self(this);
    // The flow's bool is dropped, as the callback brings the display up to date.
    QCoro::Task<bool> changing = routes::runChangeSyncDirectoryFlow([self] {
        if (self) startDetached(self->_refreshSyncDirDisplay());
    });
    co_await std::move(changing);
}

QCoro::Task<> SettingsLogic::repairExplorerOverlay() {
    const QString failed = iw::trArgs(QStringLiteral("assistant_operate_failed_hint"), {translated("assistant_settings_sync_overlay_try_repair")});
    try {
        auto pendingRepairOverlayIcons = overlay::SyncOverlay().repairOverlayIcons();
        const QString result = co_await std::move(pendingRepairOverlayIcons);
        // Three outcomes: a cancelled repair stays silent, "ok" is reported as done, and any other
        // text counts as a failure.
        if (result == QLatin1String("cancelled")) co_return;
        if (result == QLatin1String("ok")) ui::toast_util::showSuccess(translated("assistant_settings_sync_overlay_repair_done"));
        else ui::toast_util::showError(failed);
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        ALog(QStringLiteral("repairExplorerOverlay failed: ") + errorText(error) + QLatin1Char('\n') + errorTrace(error).join(QLatin1Char('\n')),
             ALogMode::error);
        ui::toast_util::showError(failed);
    }
}

void SettingsLogic::logout() {
    isLoggedIn_ = !isLoggedIn_;
    emit changed();
    const std::shared_ptr<AuthService> users = auth();
    // Has to stay above logout(): the token is read here, and once it is gone value_or would send
    // an empty text.
    if (users) startDetached(sendSynchronizeEnd(F::baseUrl(), users->token().value_or(QString())));
    if (users) users->logout();
    FileOpenServiceFactory::instance().callFunc(QStringLiteral("backToHome"));
}

}  // namespace iw::assistant
