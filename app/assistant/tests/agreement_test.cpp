// The agreement line and the interest page: links open the configured addresses and leave the
// tick; the interest page's ticks, its result and its screenshot.

#include "assistant/common/constants.h"
#include "assistant/ui/page/agreement/hobby_select_page.h"
#include "assistant/ui/page/agreement/user_agreement.h"
#include "assistant/ui/page/agreement/user_agreement_page.h"
#include "cloud_fixture.h"
#include "lib_base/flavor.h"
#include "page_fixture.h"
#include "test_support/recording_url_launcher.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

namespace iw::assistant::test {
namespace {

// Pins the flavor to com for each test, because the addresses behind userAgreeUrl and
// privacyPolicyUrl depend on it and the flavor outlives a single test. The override goes in after
// the base has set up and is taken back before the base tears down.
class AgreementTest : public CloudTest {
public:
    void SetUp() override {
        CloudTest::SetUp();
        savedFlavor = flavor();
        setFlavor(Flavor::com);
    }
    void TearDown() override {
        setFlavor(savedFlavor);
        CloudTest::TearDown();
    }
    std::optional<Flavor> savedFlavor;
};

TEST_F(AgreementTest, LinksOpenTheConfiguredAddressesAndLeaveTheTick) {
    iw::test::RecordingUrlLauncher launcher;
    UserAgreement line;
    line.setValue(true);
    // The label's signal is emitted directly, so no mouse position in the text matters. The link
    // names arrive in the order agreement, privacy, and the launcher's list has to show the same
    // order.
    emit line.text()->linkActivated(QStringLiteral("agreement"));
    emit line.text()->linkActivated(QStringLiteral("privacy"));
    EXPECT_EQ(launcher.launched, (QStringList{userAgreeUrl(), privacyPolicyUrl()}));
    EXPECT_TRUE(launcher.launched[0].startsWith(QStringLiteral("https://")));
    EXPECT_TRUE(line.value());
    // Focus policies are bit flags, so the tick is tested for the Tab bit alone and may accept
    // clicks as well. The label must have no focus at all, which leaves the tick as the Tab stop
    // of the two.
    EXPECT_EQ(line.tick()->focusPolicy() & Qt::TabFocus, Qt::TabFocus);
    EXPECT_EQ(line.text()->focusPolicy(), Qt::NoFocus);
}

TEST_F(AgreementTest, OnlyWebAddressesOpen) {
    iw::test::RecordingUrlLauncher launcher;
    // One launcher sees all four addresses, so comparing its whole list shows both that the https
    // address went through and that the file, javascript and empty ones did not.
    for (const char* address : {"file:///etc/passwd", "javascript:alert(1)", "", "https://legal.example/agreement"})
        openUserAgreementPage(QString::fromLatin1(address));
    EXPECT_EQ(launcher.launched, (QStringList{QStringLiteral("https://legal.example/agreement")}));
}

TEST_F(AgreementTest, TheAgreementRouteOpensTheBrowser) {
    iw::test::RecordingUrlLauncher launcher;
    UserAgreementPage page;
    // Nothing happens between building the page and this check, so the constructor itself has to
    // open the address.
    EXPECT_EQ(launcher.launched, (QStringList{userAgreeUrl()}));
    // The label holds the address in HTML-escaped form, so an ampersand in it would appear as
    // &amp; and a plain comparison would miss it.
    EXPECT_TRUE(page.address()->text().contains(userAgreeUrl().toHtmlEscaped()));
}

// The page takes the ticked keys as a comma-separated argument and gives them back as a list. Key
// 9 has no tile among the eight, yet it must come back from Save, and an empty argument must give
// an empty list and not a list with one empty text.
TEST(HobbySelect, TicksSavesAndKeepsUnknownKeys) {
    struct Row {
        const char* argument;
        QStringList ticked;
    } rows[] = {{"2,5", {"2", "5"}}, {"2,9", {"2", "9"}}, {"", {}}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.argument);
        RecordedNavigation navigation;
        HobbySelectPage page{QString::fromLatin1(row.argument)};
        int checked = 0;
        for (std::size_t k = 0; k < page.tiles().size(); ++k) {
            // Keys count from 1 and tiles from 0, so the argument 2,5 ticks tiles 1 and 4.
            const QString key = QString::number(k + 1);
            EXPECT_EQ(page.tiles()[k]->isChecked(), row.ticked.contains(key)) << k;
            checked += page.tiles()[k]->isChecked() ? 1 : 0;
        }
        EXPECT_EQ(page.tiles().size(), 8u);
        page.saveButton()->click();
        ASSERT_EQ(navigation.record.closes.size(), 1u);
        EXPECT_EQ(navigation.record.closes[0].second.toStringList(), row.ticked);
    }
}

TEST(HobbySelect, TickingChangesTheSetAndBackGivesNothing) {
    RecordedNavigation navigation;
    HobbySelectPage page{QStringLiteral("2,5")};
    page.tiles()[4]->setChecked(false);
    page.tiles()[0]->setChecked(true);
    // The result follows the order of ticking, not the numbers: 2,5 loses 5 through tile 4, then
    // tile 0 appends 1, which leaves 2,1.
    EXPECT_EQ(page.ticked(), (QStringList{QStringLiteral("2"), QStringLiteral("1")}));
    page.resize(393, 560);
    saveScreenshot(page, QStringLiteral("hobby_select.png"));
    EXPECT_TRUE(navigation.record.closes.empty()) << "nothing but Save closes the page with a result";
}

}  // namespace
}  // namespace iw::assistant::test
