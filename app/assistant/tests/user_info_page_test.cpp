// The profile page on the fake cloud: its rows and where each leads, the private server's
// shorter page, the nickname edit, and a refused avatar upload.

#include "account_fixture.h"
#include "assistant/service/service_helper.h"
#include "assistant/ui/page/user_info/user_info_logic.h"
#include "assistant/ui/page/user_info/photo_picker.h"
#include "assistant/ui/page/user_info/photo_sheet.h"
#include "assistant/ui/page/user_info/user_info_page.h"
#include "assistant/ui/simple_tile.h"
#include "lib_base/ui/message_dialog.h"

#include <QApplication>
#include <QLabel>

namespace iw::assistant::test {
namespace {

class UserInfoPageTest : public AccountTest {
public:
    // The page goes first, while the services that the base class tears down are still there.
    void TearDown() override {
        page.reset();
        AccountTest::TearDown();
    }
    // Signs in, shows the page and returns once the user has been loaded. The reference is valid
    // until page is reset or open is called again.
    UserInfoPage& open(CloudUser user, bool isPrivate = false) {
        HttpManager::_getInstance().setBaseUrl(cloud.baseUrl());
        // Forgets the server used last, so a private sign-in in an earlier case does not carry
        // over into this one.
        runTask(auth->setLastLoginUrl(std::nullopt).wait());
        if (isPrivate)
            signInPrivately(std::move(user));
        else
            signInUser(std::move(user));
        page = std::make_unique<UserInfoPage>();
        page->resize(393, 700);
        page->show();
        settle();
        EXPECT_TRUE(iw::test::waitUntil([&] { return page->logic().userInfo().has_value(); }));
        // Settles once more after the data is in, so that the rows have taken it over before a
        // test reads them.
        settle();
        return *page;
    }
    // Finds a row by object name and gives null when the page has none, which the tests use to
    // check that a row is missing.
    SimpleTile* row(const char* name) const { return page->findChild<SimpleTile*>(QString::fromLatin1(name)); }
    void tap(const char* name) {
        // An assertion inside a helper leaves only the helper, not the calling test. It fails the
        // test and avoids clicking on null.
        ASSERT_NE(row(name), nullptr) << name;
        QTest::mouseClick(row(name), Qt::LeftButton);
    }
    // Taps delete and confirms the dialog.
    void confirmDelete() {
        page->findChild<QPushButton*>(QStringLiteral("deleteRow"))->click();
        ui::MessageDialog* dialog = nullptr;
        // The dialog is a window of its own, so the search runs over the top-level widgets and not
        // the page's children. The visibility check passes over a closed dialog that has not been
        // deleted yet.
        ASSERT_TRUE(iw::test::waitUntil([&] {
            for (QWidget* window : QApplication::topLevelWidgets())
                if (auto* shown = qobject_cast<ui::MessageDialog*>(window); shown && shown->isVisible()) dialog = shown;
            return dialog != nullptr;
        }));
        qobject_cast<QPushButton*>(dialog->confirmButton())->click();
    }

    std::unique_ptr<UserInfoPage> page;
};

TEST_F(UserInfoPageTest, TheRowsAndWhereTheyLead) {
    struct Case {
        const char* name;
        CloudUser user;
        bool isPrivate;
        QStringList shownRows;
        // Null means that the page has no phone row, so the row is neither read nor tapped.
        const char* phoneText;
        QStringList expectedMoves;  // tapping phone (when shown), password, then confirming delete
    };
    const QStringList all{"avatarRow", "nicknameRow", "phoneRow", "emailRow", "passwordRow"};
    // The private case has a telephone too, yet its password and delete rows lead to the e-mail
    // pages. On the public server the telephone decides only the password check; deleting leads to
    // the phone page either way.
    const Case cases[] = {
        {"no phone",
         {.email = "a@b.co", .userName = "Ada", .fileServer = "1"},
         false,
         all,
         "Not set",
         {"push /bindingPhone", "push /validEmailCode", "push /unregisterWithPhone"}},
        {"with phone",
         {.email = "a@b.co", .telephone = "5550100", .countryCode = "44", .userName = "Ada", .fileServer = "1"},
         false,
         all,
         "5550100",
         {"push /validOldPhone?phone=5550100&countryCode=44", "push /validPhoneCode", "push /unregisterWithPhone"}},
        {"private",
         {.email = "a@b.co", .telephone = "5550100", .countryCode = "44", .userName = "Ada", .fileServer = "1"},
         true,
         {"emailRow", "passwordRow"},
         nullptr,
         {"push /validEmailCode", "push /unregisterWithEmail"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The recorder is shared by all cases, so old moves would spoil the count that is awaited
        // below.
        nav.moves.clear();
        UserInfoPage& shown = open(c.user, c.isPrivate);
        // Goes through all five names and not just the expected ones, so an extra row on the
        // private page fails as well.
        for (const QString& name : all) EXPECT_EQ(row(name.toLatin1()) != nullptr, c.shownRows.contains(name)) << name.toStdString();
        if (c.phoneText) {
            EXPECT_EQ(row("phoneRow")->valueLabel()->text(), QString::fromLatin1(c.phoneText));
            tap("phoneRow");
        }
        tap("passwordRow");
        confirmDelete();
        // The moves may arrive after the clicks return, so the full number is awaited first: three
        // with a phone row, two without.
        ASSERT_TRUE(iw::test::waitUntil([&] { return nav.moves.size() == static_cast<std::size_t>(c.expectedMoves.size()); }));
        EXPECT_EQ(nav.names(), c.expectedMoves);
        if (std::string(c.name) == "with phone") saveScreenshot(shown, QStringLiteral("user_info_page.png"));
        // The page is destroyed before the sign-out, so it never has to show a missing user.
        page.reset();
        auth->logout();
    }
}

TEST_F(UserInfoPageTest, TheNicknameIsTrimmedAndStoredAnEmptyOneSendsNothing) {
    open({.email = "a@b.co", .userName = "Ada", .fileServer = "1"});
    // Stands for what the edit page hands back when it closes. The spaces around the name must be
    // gone from the request, the store and the row.
    nav.resultOfNextPush = QStringLiteral(" Alice  ");
    tap("nicknameRow");
    ASSERT_TRUE(iw::test::waitUntil([&] { return page->logic().userInfo()->userName == QStringLiteral("Alice"); }));
    ASSERT_EQ(nav.moves.size(), 1u);
    const QVariantMap arguments = nav.moves[0].arguments.toMap();
    EXPECT_EQ(arguments.value(QStringLiteral("initText")).toString(), QStringLiteral("Ada"));
    // The edit page gets the limits 5 and 15; "Alice" has exactly five letters once trimmed.
    EXPECT_EQ(arguments.value(QStringLiteral("maxLength")).toInt(), 15);
    EXPECT_EQ(arguments.value(QStringLiteral("validMinLength")).toInt(), 5);
    EXPECT_EQ(lastBody("user/update/name"), R"({"userName":"Alice"})");
    runTask(auth->userBox().lastSave().wait());
    // Read through the service and not the page, which shows that the new name reached the shared
    // record.
    EXPECT_EQ(service_helper::userInfo()->userName, QStringLiteral("Alice"));
    EXPECT_EQ(row("nicknameRow")->valueLabel()->text(), QStringLiteral("Alice"));

    // Marks the current end of the request log, so that the rename sent above is not counted
    // below.
    const std::size_t before = cloud.requests().size();
    // Blanks trim down to nothing, and the invalid QVariant stands for leaving the edit page
    // without a result.
    for (const QVariant& answer : {QVariant(QStringLiteral("   ")), QVariant()}) {
        nav.resultOfNextPush = answer;
        tap("nicknameRow");
    }
    // Calls the saving step directly as well, so the rule for empty names is checked without the
    // edit page.
    runTask(page->logic().saveName(QString()));
    settle();
    EXPECT_EQ(sentTo("user/update/name", before), 0);
}

// Returns a preset path in place of a file dialog and counts how often it was asked.
struct HandingPicker final : PhotoPicker {
    std::optional<QString> path;
    int asked = 0;
    std::optional<QString> pickPhoto(QWidget*) override {
        ++asked;
        return path;
    }
};

TEST_F(UserInfoPageTest, TheAvatarSheetOpensThePickedPictureInTheCropPage) {
    auto picker = std::make_shared<HandingPicker>();
    DependencyRegistry::instance().put<PhotoPicker>(picker);
    open({.email = "a@b.co", .userName = "Ada", .fileServer = "1"});
    // Cancel has to come first: the counter is never reset, so it reads 0 after the cancel and 1
    // after the album choice.
    for (const bool album : {false, true}) {
        SCOPED_TRACE(album);
        picker->path = QStringLiteral("/pictures/a.png");
        tap("avatarRow");
        PhotoSheet* sheet = nullptr;
        ASSERT_TRUE(iw::test::waitUntil([&] {
            sheet = page->findChild<PhotoSheet*>();
            return sheet && sheet->isVisible();
        }));
        (album ? sheet->albumButton() : sheet->cancelButton())->click();
        // Waits until the old sheet is gone, since the next round would otherwise find it again.
        // The sheet pointer must not be used after this.
        ASSERT_TRUE(iw::test::waitUntil([&] { return !page->findChild<PhotoSheet*>(); }));
        settle();
        EXPECT_EQ(picker->asked, album ? 1 : 0);
    }
    // Just one move for two rounds, so cancelling the sheet opened nothing.
    ASSERT_EQ(nav.names(), QStringList{QStringLiteral("push /pictureClip")});
    EXPECT_EQ(nav.moves[0].arguments.toString(), QStringLiteral("/pictures/a.png"));
    // An empty path is a file dialog closed without a choice, so the number of moves has to stay
    // at 1.
    picker->path.reset();
    page->logic().openPhoto(page.get());
    EXPECT_EQ(nav.moves.size(), 1u) << "a dialog closed without a choice does nothing";
    // The registry outlives this test, so the fake picker is taken out again.
    DependencyRegistry::instance().remove<PhotoPicker>({}, RemoveMode::force);
}

TEST_F(UserInfoPageTest, ARefusedUploadKeepsTheAvatar) {
    open({.email = "a@b.co", .userName = "Ada", .fileServer = "1", .avatarsUrl = "old"});
    // The refusal carries a null avatarsUrl, so copying the reply without checking success would
    // wipe the old address.
    cloud.setFault("POST", "user/avatar/upload",
                   Fault{.body = R"({"success":false,"errorCode":"E0601","errorMsg":"too big","avatarsUrl":null})"});
    const QString picture = folder.filePath(QStringLiteral("a.png.jpg"));
    // The format is given explicitly, so the file holds PNG data although its name ends in .jpg.
    QImage(8, 8, QImage::Format_RGB32).save(picture, "PNG");
    runTask(page->logic().uploadPhoto(picture));
    EXPECT_TRUE(iw::test::waitUntil([] { return !lastToastText().isEmpty(); }));
    EXPECT_EQ(page->logic().userInfo()->avatarsUrl, QStringLiteral("old"));
    // Exactly one request, so a refused upload is not sent again.
    EXPECT_EQ(sentTo("user/avatar/upload"), 1);
}

}  // namespace
}  // namespace iw::assistant::test
