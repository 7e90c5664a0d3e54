#include "assistant/ui/page/user_info/user_info_logic.h"

#include "assistant/model/net/rest_client.h"
#include "assistant/model/net/simple_http.h"
#include "assistant/service/service_helper.h"
#include "assistant/ui/page/registered.h"
#include "assistant/ui/page/user_info/photo_picker.h"
#include "lib_base/auth_service.h"
#include "lib_base/guarded_context.h"
#include "lib_base/routing/page_navigation.h"
#include "lib_base/translation.h"
#include "lib_base/ui/toast_util.h"

#include <QPointer>

namespace iw::assistant {
namespace {

const RestClient& rest() { return NetClient::_getInstance().client; }

}  // namespace

// Signed out (or without a sign-in store) there is no record to ask for.
void UserInfoLogic::onReady() {
    const auto auth = registered<AuthService>();
    if (auth && auth->isLogin()) startDetached(getUserInfo());
}

void UserInfoLogic::changeRecord(const std::function<void(UserInfoEntity& user)>& change) {
    if (!userInfo_) return;
    change(*userInfo_);
    service_helper::setUserInfo(userInfo_);
    emit userInfoChanged();
}

QCoro::Task<> UserInfoLogic::getUserInfo() {
    const QPointer<UserInfoLogic> self(this);
    QCoro::Task<> running = simpleHttp<UserInfoEntity>([] { return rest().queryUser(); },
                                                       [self](const std::optional<UserInfoEntity>& user) {
                                                           if (!self || !user) return;
                                                           self->userInfo_ = user;
                                                           service_helper::setUserInfo(user);
                                                           emit self->userInfoChanged();
                                                       });
    co_await std::move(running);
}

QCoro::Task<> UserInfoLogic::saveName(const QString& name) {
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty()) co_return;
    const QPointer<UserInfoLogic> self(this);
    QCoro::Task<> running = simpleHttp<Json>([trimmed] { return rest().updateName(trimmed); },
                                             [self, trimmed](const std::optional<Json>&) {
                                                 if (self) self->changeRecord([&](UserInfoEntity& user) { user.userName = trimmed; });
                                             });
    co_await std::move(running);
}

QCoro::Task<> UserInfoLogic::updateEmail(const QString& email) {
    const QString trimmed = email.trimmed();
    if (trimmed.isEmpty()) co_return;
    const QPointer<UserInfoLogic> self(this);
    QCoro::Task<> running = simpleHttp<Json>([trimmed] { return rest().updateEmail(trimmed); },
                                             [self, trimmed](const std::optional<Json>&) {
                                                 if (self) self->changeRecord([&](UserInfoEntity& user) { user.email = trimmed; });
                                             });
    co_await std::move(running);
}

QCoro::Task<> UserInfoLogic::updatePhone(const QString& telephone, const QString& countryCode) {
    const QString trimmed = telephone.trimmed();
    if (trimmed.isEmpty() || countryCode.isEmpty()) co_return;
    const QPointer<UserInfoLogic> self(this);
    QCoro::Task<> running = simpleHttp<Json>([trimmed, countryCode] { return rest().updateTelephone(trimmed, countryCode); },
                                             [self, trimmed](const std::optional<Json>&) {
                                                 if (self) self->changeRecord([&](UserInfoEntity& user) { user.telephone = trimmed; });
                                             });
    co_await std::move(running);
}

void UserInfoLogic::openPhoto(QWidget* owner) {
    const std::optional<QString> path = photoPicker()->pickPhoto(owner);
    if (path) routing::pushRoute(123, QStringLiteral("/pictureClip"), *path);
}

QCoro::Task<> UserInfoLogic::uploadPhoto(const QString& path) {
    const QPointer<UserInfoLogic> self(this);
    const auto upload = [path]() -> QCoro::Task<BaseHttpResponse<QString>> {
        auto pendingAnswer = rest().avatarUpload(path);
        const AvatarUploadResult answer = co_await std::move(pendingAnswer);
        co_return BaseHttpResponse<QString>{
            .success = answer.success, .errorCode = answer.errorCode, .errorMsg = answer.errorMsg, .data = answer.avatarsUrl};
    };
    QCoro::Task<> running = simpleHttp<QString>(upload, [self](const std::optional<QString>& address) {
        ui::toast_util::showSuccess(iw::tr(QStringLiteral("assistant_operate_succeed_hint"))
                                        .replace(QStringLiteral("%s"), iw::tr(QStringLiteral("assistant_file_manager_upload"))));
        if (self) self->changeRecord([&](UserInfoEntity& user) { user.avatarsUrl = address; });
    });
    co_await std::move(running);
}

}  // namespace iw::assistant
