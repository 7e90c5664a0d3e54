// The signed-in user record over a temp "users" store: what it reads, what the setter stores,
// what a listener hears, and the text forms of the sign-in enumerations.

#include "assistant/service/service_helper.h"
#include "assistant/ui/page/login/login_end_data.h"
#include "cloud_fixture.h"

namespace iw::assistant::test {
namespace {

class UserRecordTest : public CloudTest {};

TEST_F(UserRecordTest, ReadsWhatTheStoreHolds) {
    struct Row {
        const char* name;
        // An absent value differs from a JSON null: the first leaves the key out of the store, the
        // second writes null under it.
        std::optional<StoreJson> user;   // none: the key is not written
        std::optional<StoreJson> token;
        bool hasUser;
        std::optional<qint64> userId;
        bool signedIn;
    } rows[] = {
        {"nothing_stored", std::nullopt, std::nullopt, false, std::nullopt, false},
        {"empty_token_is_signed_out", StoreJson{{"userId", 7}}, StoreJson(""), true, 7, false},
        {"record_without_id", StoreJson{{"userName", "Ada"}}, StoreJson("t-1"), true, std::nullopt, true},
        {"null_record", StoreJson(), StoreJson("t-1"), false, std::nullopt, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Clears what the previous row stored, so that a row without a user or token really starts
        // with none.
        runTask(auth->logout().wait());
        if (row.user) auth->userBox().write(auth_keys::user, *row.user);
        if (row.token) auth->userBox().write(auth_keys::token, *row.token);
        // The three answers are independent. User and id come from the record, and being signed in
        // depends on a token that is not empty. A null record with "t-1" is therefore signed in
        // without a user, while id 7 with an empty token is signed out.
        EXPECT_EQ(service_helper::userInfo().has_value(), row.hasUser);
        EXPECT_EQ(service_helper::userId(), row.userId);
        EXPECT_EQ(service_helper::isLogin(), row.signedIn);
    }
}

TEST_F(UserRecordTest, ARecordLackingKeysDecodesWithThemUnset) {
    // The extra key has to be ignored, and the missing ones have to stay unset instead of turning
    // into empty text or zero.
    auth->userBox().write(auth_keys::user, StoreJson{{"userId", 5}, {"email", "a@b.co"}, {"unknown", 1}});
    const UserInfoEntity user = *service_helper::userInfo();
    EXPECT_EQ(user.userId, 5);
    EXPECT_EQ(user.email, QStringLiteral("a@b.co"));
    EXPECT_FALSE(user.userName.has_value());
    EXPECT_FALSE(user.success.has_value());
    EXPECT_FALSE(user.fileServer.has_value());
}

TEST_F(UserRecordTest, TheSetterAndSignOutReachTheListener) {
    std::vector<std::optional<qint64>> heard;
    const auto stop = service_helper::listenUser([&](const std::optional<UserInfoEntity>& user) {
        // Keeps two cases apart: a user without an id is noted as -1, and no user at all as an
        // empty optional.
        heard.push_back(user ? user->userId.value_or(-1) : std::optional<qint64>());
    });
    UserInfoEntity ada;
    ada.userId = 9;
    // Each change is awaited before the next, so the listener hears them in a fixed order.
    runTask(service_helper::setUserInfo(ada).wait());
    const StoreJson stored = auth->userBox().read(auth_keys::user);
    EXPECT_TRUE(stored.contains("userName") && stored["userName"].is_null()) << "every key written, absent ones as null";
    runTask(service_helper::setUserInfo(std::nullopt).wait());
    EXPECT_TRUE(auth->userBox().read(auth_keys::user).is_null());
    EXPECT_FALSE(service_helper::userInfo().has_value());
    // Sets a user again, so that the sign-out below has something to remove and is heard as the
    // fourth call.
    runTask(service_helper::setUserInfo(ada).wait());
    runTask(auth->logout().wait());
    EXPECT_EQ(heard, (std::vector<std::optional<qint64>>{9, std::nullopt, 9, std::nullopt}));
    // Also needed because the listener writes to a local vector by reference.
    stop();
    runTask(service_helper::setUserInfo(ada).wait());
    EXPECT_EQ(heard.size(), 4u) << "removed listeners hear nothing";
}

TEST(SignInEnumerations, TextFormsAndWireNumbers) {
    EXPECT_EQ(loginStatusText(LoginStatus::unSelectServer), QStringLiteral("LoginStatus.unSelectServer"));
    EXPECT_EQ(loginStatusText(LoginStatus::success), QStringLiteral("LoginStatus.success"));
    EXPECT_EQ(loginMethodText(LoginMethod::phone), QStringLiteral("LoginMethod.phone"));
    EXPECT_EQ(loginMethodText(LoginMethod::email), QStringLiteral("LoginMethod.email"));
    // Pins the numbers, since reordering the enumerators would change them without a compile
    // error.
    EXPECT_EQ(static_cast<int>(LoginMethod::phone), 1);
    EXPECT_EQ(static_cast<int>(LoginMethod::email), 2);
}

}  // namespace
}  // namespace iw::assistant::test
