#pragma once
// The profile page's controller: the account's record as the server last gave it, changed in
// place after each successful edit and stored under "user" of the sign-in store after every
// change. Every request runs under simpleHttp; a refusal or fault leaves the record as it
// was. Empty input sends nothing. Found by type by the binding pages (updatePhone,
// updateEmail) and the crop page (uploadPhoto). UI thread only.

#include "assistant/model/bean/account_beans.h"
#include "lib_base/dependency_registry.h"

#include <QObject>
#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace iw::assistant {

class UserInfoLogic : public QObject, public Lifecycle {
    Q_OBJECT
public:
    const std::optional<UserInfoEntity>& userInfo() const { return userInfo_; }

    // Loads the record, when signed in.
    void onReady() override;
    QCoro::Task<> getUserInfo();
    // The name without its surrounding blanks, to "user/update/name".
    QCoro::Task<> saveName(const QString& name);
    QCoro::Task<> updateEmail(const QString& email);
    // The record's calling code is left as it is: the next query brings the server's.
    QCoro::Task<> updatePhone(const QString& telephone, const QString& countryCode);
    // The picker's file, when one is chosen, to "/pictureClip".
    void openPhoto(QWidget* owner);
    // The cropped picture to "user/avatar/upload"; the answer's address becomes the avatar.
    QCoro::Task<> uploadPhoto(const QString& path);

signals:
    void userInfoChanged();

private:
    void changeRecord(const std::function<void(UserInfoEntity& user)>& change);

    std::optional<UserInfoEntity> userInfo_;
};

}  // namespace iw::assistant
