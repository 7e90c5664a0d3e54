// The verification-code field on the fake clouds: the existence checks before a code, the
// refusals, the region hint, the countdown on the fake clock, the key, and the input filter.

#include "assistant/ui/widget/valid_code_view.h"
#include "sign_in_fixture.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>

using namespace std::chrono_literals;

namespace iw::assistant::test {
namespace {

class ValidCodeViewTest : public SignInTest {
public:
    // The base SetUp has to run first, because the lines after it read the address of the first
    // cloud and add accounts to both.
    void SetUp() override {
        SignInTest::SetUp();
        HttpManager::_getInstance().setBaseUrl(cloud.baseUrl());
        addUser(cloud, {.email = "a@b.co", .telephone = "13800138000", .countryCode = "86", .userName = "Ada", .fileServer = "1"});
        addUser(cn, {.email = "a@b.co", .userName = "Ada", .fileServer = "1"});
    }
    // The defaults match the account added in SetUp, so phone() and email() name a known user and
    // any other value names an unknown one. Each fills just its own field, which lets a row add
    // the other by hand.
    static ValidCodeTarget phone(const char* number = "13800138000") { return {.phone = QString::fromLatin1(number), .countryCode = QStringLiteral("86")}; }
    static ValidCodeTarget email(const char* address = "a@b.co") { return {.email = QString::fromLatin1(address)}; }
    // refusal("E0116") gives {"success":false,"errorCode":"E0116"}; the code is pasted in
    // unescaped.
    static std::string refusal(const char* code) { return std::string(R"({"success":false,"errorCode":")") + code + R"("})"; }
};

// Each row lists the exact requests expected on either cloud, in order, so a surplus or missing
// check fails as surely as a wrong one. The mustBeNew rows expect two existence checks and no code
// request. With E0116 the code request moves to the second cloud, while E0114 on a private target
// stays on the first.
TEST_F(ValidCodeViewTest, ChecksBeforeTheCodeRequest) {
    struct Row {
        const char* name;
        ValidCodeTarget target;
        std::optional<std::string> existsAnswer;  // replaces the first existence answer
        std::vector<std::string> onFirst;         // paths on the first cloud
        std::vector<std::string> onSecond;        // paths on the second cloud
        const char* toast;
        bool counting;
    } rows[] = {
        {"existence_first", phone(), std::nullopt, {"official/user/check/exists/server", "user/sms/validcode"}, {}, "", true},
        {"unknown_account", email("x@y.co"), std::nullopt, {"official/user/check/exists/server"}, {}, "Thisaccountdoesnotexist.", false},
        {"known_phone_must_be_new", [] { auto t = phone(); t.mustBeNew = true; return t; }(), std::nullopt,
         {"official/user/check/exists/server", "official/user/check/exists/server"}, {}, "Thisphonenumberhasalreadybeentaken!", false},
        {"known_address_must_be_new", [] { auto t = email(); t.mustBeNew = true; return t; }(), std::nullopt,
         {"official/user/check/exists/server", "official/user/check/exists/server"}, {}, "Thisemailaddresshasalreadybeentaken!", false},
        {"mainland_hint_switches", email(), refusal("E0116"), {"official/user/check/exists/server"}, {"user/mail/validcode"}, "", true},
        {"private_hint_goes_on", [] { auto t = email(); t.isPrivate = true; return t; }(), refusal("E0114"),
         {"official/user/check/exists/server", "user/mail/validcode"}, {}, "", true},
        {"address_wins_over_phone", [] { auto t = phone(); t.email = QStringLiteral("a@b.co"); return t; }(), std::nullopt,
         {"official/user/check/exists/server", "user/mail/validcode"}, {}, "", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A toast left over from the row before would be read as this row's toast, and rows that
        // expect none compare with an empty text.
        ui::EasyFloat::instance().dismiss();
        // The row with the mainland hint moves the requests to the second cloud. Clearing the
        // chosen index and setting the address again starts the next row on the first cloud.
        runTask(settings->setUrlIndex(std::nullopt).wait());
        HttpManager::_getInstance().setBaseUrl(cloud.baseUrl());
        // The request logs run on through all rows, so the counts taken here mark where this row's
        // requests begin.
        const std::size_t first = cloud.requests().size();
        const std::size_t second = cn.requests().size();
        if (row.existsAnswer) cloud.setFault("POST", "official/user/check/exists/server", {.body = *row.existsAnswer});
        ValidCodeView view;
        QStringList keys;
        QObject::connect(&view, &ValidCodeView::codeKeyChanged, [&](const QString& key) { keys << key; });
        view.setTarget(row.target);
        runTask(view.requestCode());
        EXPECT_EQ(paths(cloud, first), row.onFirst);
        EXPECT_EQ(paths(cn, second), row.onSecond);
        EXPECT_EQ(lastToastText(), QString::fromUtf8(row.toast));
        // One column drives two checks: a running countdown goes with a blocked button and a key
        // in hand, a refused request with a free button and no key.
        EXPECT_EQ(view.canSend(), !row.counting);
        // Even a row that is refused must signal once, since the empty key is sent out before the
        // outcome is known.
        ASSERT_GE(keys.count(), 1);
        EXPECT_EQ(keys.first(), QString()) << "the key is cleared as the request starts";
        EXPECT_EQ(!view.codeKey().isEmpty(), row.counting);
    }
}

// The countdown follows the fixture's clock, so 120 seconds pass without waiting: after 119 the
// button reads 1s, and one more second brings back the first label and enables it.
TEST_F(ValidCodeViewTest, CountsDownAndHandsOnTheKey) {
    ValidCodeView view;
    QStringList keys;
    QObject::connect(&view, &ValidCodeView::codeKeyChanged, [&](const QString& key) { keys << key; });
    view.setTarget(email());
    EXPECT_EQ(view.sendButton()->text(), QStringLiteral("Get code"));
    runTask(view.requestCode());
    // The key is read from the cloud's own record of the last code sent, so the test compares what
    // was issued with what the view holds and what it signalled.
    const std::string sentKey = cloud.withModel([](CloudModel& model) { return model.sentCodes.back().key; });
    EXPECT_EQ(view.codeKey().toStdString(), sentKey);
    EXPECT_EQ(keys.last().toStdString(), sentKey);
    EXPECT_EQ(view.sendButton()->text(), QStringLiteral(" 120s"));
    EXPECT_FALSE(view.sendButton()->isEnabled());
    clock.advance(119s);
    EXPECT_EQ(view.sendButton()->text(), QStringLiteral(" 1s"));
    clock.advance(1s);
    EXPECT_EQ(view.sendButton()->text(), QStringLiteral("Get code"));
    EXPECT_TRUE(view.sendButton()->isEnabled());
}

// Success alone starts the countdown. The answer has an empty voT, so the key stays empty while
// sending again is already blocked.
TEST_F(ValidCodeViewTest, AnAnswerWithoutKeyStillCountsDown) {
    cloud.setFault("POST", "user/mail/validcode", {.body = R"({"success":true,"voT":{}})"});
    ValidCodeView view;
    view.setTarget(email());
    runTask(view.requestCode());
    EXPECT_FALSE(view.canSend());
    EXPECT_TRUE(view.codeKey().isEmpty());
}

TEST_F(ValidCodeViewTest, KeepsSixLettersAndDigits) {
    ValidCodeView view;
    QStringList texts;
    QObject::connect(&view, &ValidCodeView::textChanged, [&](const QString& text) { texts << text; });
    // The hyphen and the space go first and the cut to six comes after: "ab-12 cd34" becomes
    // "ab12cd34" and then "ab12cd". Cutting first would leave just "ab12".
    view.field()->insert(QStringLiteral("ab-12 cd34"));
    EXPECT_EQ(view.field()->text(), QStringLiteral("ab12cd"));
    // The field is full at this point, so it is emptied to give the pasted text room. The paste
    // has to pass the same filter as typed text.
    view.field()->clear();
    QApplication::clipboard()->setText(QStringLiteral("12345678"));
    view.field()->paste();
    EXPECT_EQ(view.field()->text(), QStringLiteral("123456"));
    EXPECT_EQ(texts.last(), QStringLiteral("123456"));
}

}  // namespace
}  // namespace iw::assistant::test
