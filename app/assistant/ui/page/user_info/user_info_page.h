#pragma once
// "/user/info": the signed-in account's profile, empty until the first record arrives. Blocks:
// avatar (sheet, then the album) and nickname ("/updateText"); phone ("/bindingPhone" without
// a number, else "/validOldPhone"), e-mail ("/bindingEmail") and password ("/validEmailCode"
// on a private server or without a number, else "/validPhoneCode"); the delete row with its
// confirmation ("/unregisterWithEmail" on a private server, else "/unregisterWithPhone"). On a
// private server the avatar, nickname and phone rows are left out. Rows without a value show
// "Not set". It registers the UserInfoLogic (reusing one already there). UI thread only.

#include <QWidget>

#include <memory>

class QVBoxLayout;

namespace iw::assistant {

class UserInfoLogic;

class UserInfoPage : public QWidget {
    Q_OBJECT
public:
    explicit UserInfoPage(QWidget* parent = nullptr);
    ~UserInfoPage() override;

    UserInfoLogic& logic() const { return *logic_; }

private:
    void rebuild();
    QWidget* avatarRow();
    QWidget* deleteRow();
    void openSheet();
    void editName();
    void confirmDelete();

    std::shared_ptr<UserInfoLogic> logic_;
    QVBoxLayout* column_ = nullptr;
};

}  // namespace iw::assistant
