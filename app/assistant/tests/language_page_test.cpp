// The interface language page, its controller, and the binding listener.

#include "assistant/ui/page/language/bind_listener.h"
#include "assistant/ui/page/language/language_logic.h"
#include "assistant/ui/page/language/language_page.h"
#include "assistant/ui/simple_tile.h"
#include "lib_base/auth_service.h"
#include "lib_base/dependency_registry.h"
#include "lib_base/interface_locale.h"
#include "lib_base/settings_service.h"
#include "page_fixture.h"
#include "test_support/run_task.h"

#include <QLabel>
#include <QTemporaryDir>

namespace iw::assistant::test {
namespace {

using iw::test::runTask;

// For Chinese the script decides: Hant gives row 3 even for Hong Kong, Hans gives row 0 even for
// Singapore. Without a script the region implies it, so zh-TW is 3 and zh-CN is 0. French has no
// row of its own here and falls to row 1, the same as English.
TEST(LanguagePage, TheLocaleChoosesItsRow) {
    const struct {
        const char* locale;
        int row;
    } rows[] = {{"zh-Hant-HK", 3}, {"zh-Hans-SG", 0}, {"zh-CN", 0}, {"zh-TW", 3}, {"fr-FR", 1}, {"en-US", 1}, {"ja-JP", 2}};
    for (const auto& row : rows)
        EXPECT_EQ(LanguagePage::findEqualsLanguage(QLocale(QString::fromLatin1(row.locale))), row.row) << row.locale;
}

class LanguageStores : public ::testing::Test {
protected:
    void SetUp() override {
        settings = DependencyRegistry::instance().put(std::make_shared<SettingsService>(folder.path()));
        runTask(settings->init());
        auth = DependencyRegistry::instance().put(std::make_shared<AuthService>(folder.path()));
        runTask(auth->init());
    }
    // The interface locale is process-wide, so it is put back for later tests. The last save must
    // finish while the folder still exists, and open stores are forgotten so that the next test
    // reads its own folder.
    void TearDown() override {
        setInterfaceLocale(QLocale(QStringLiteral("en_US")));
        runTask(settings->settingsBox().lastSave().wait());
        DependencyRegistry::instance().remove<SettingsService>({}, RemoveMode::force);
        DependencyRegistry::instance().remove<AuthService>({}, RemoveMode::force);
        KeyValueStore::forgetOpenStoresForTests();
    }

    // Declared first and so destroyed last, after the services that keep their files in it.
    QTemporaryDir folder;
    std::shared_ptr<SettingsService> settings;
    std::shared_ptr<AuthService> auth;
};

// The navigator builds the page anew after the switch (the shell's tests show that); here the
// page built after it ticks the chosen row.
TEST_F(LanguageStores, ChoosingJapaneseStoresItAndThePageBuiltAfterTicksIt) {
    setInterfaceLocale(QLocale(QStringLiteral("zh_Hant_HK")));
    {
        LanguagePage page;
        EXPECT_EQ(page.tickedRow(), 3);
        EXPECT_EQ(page.rows()[3]->findChild<QLabel*>(QStringLiteral("tick")) != nullptr, true);
        // The choice is made while the first page is alive; the block then ends, so the second
        // page starts from the stored state alone.
        DependencyRegistry::instance().find<LanguageLogic>()->choose(2);
    }
    EXPECT_EQ(settings->language(), QStringLiteral("ja-JP"));
    EXPECT_EQ(interfaceLocale().language(), QLocale::Japanese);
    LanguagePage rebuilt;
    EXPECT_EQ(rebuilt.tickedRow(), 2);
    EXPECT_EQ(rebuilt.rows()[2]->findChild<QLabel*>(QStringLiteral("tick")) != nullptr, true);
    EXPECT_EQ(rebuilt.findChild<QLabel*>()->text().isEmpty(), false);
    saveScreenshot(rebuilt, QStringLiteral("language_page.png"));
}

TEST_F(LanguageStores, AClosedBindListenerIgnoresTheBindingStatus) {
    int builds = 0;
    BindListener open([&builds] { ++builds; return new QWidget(); });
    int closedBuilds = 0;
    BindListener closed([&closedBuilds] { ++closedBuilds; return new QWidget(); });
    closed.close();
    auth->userBox().write(auth_keys::bindValue, "U");
    auth->userBox().write(auth_keys::bindValue, "B");
    // The open listener builds once when constructed and once for each of the two writes, 1 + 2 =
    // 3. The closed one stays at its first build.
    EXPECT_EQ(builds, 3);
    EXPECT_EQ(closedBuilds, 1);
}

}  // namespace
}  // namespace iw::assistant::test
