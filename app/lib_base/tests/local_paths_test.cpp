// The user id, the sync-folder root and the language-pack folders under the test process's
// application-support folder.

#include "store_fixture.h"

#include "core/app_paths.h"
#include "lib_base/local_paths.h"

#include <QDir>

namespace iw::test {
namespace {

// The relative path is given without a leading slash, as one is put in here.
QString support(const QString& relative) { return applicationSupportDir() + QLatin1Char('/') + relative; }

class LocalPaths : public ServicesTest {
protected:
    void SetUp() override {
        // Clears what an interrupted run may have left, since a stale language pack would change
        // the answers of the install checks. Folders that do not exist are no problem.
        removeLanguageFolders();
        ServicesTest::SetUp();
    }
    void TearDown() override {
        ServicesTest::TearDown();
        removeLanguageFolders();
    }
    static void removeLanguageFolders() {
        for (const char* folder : {"myscript", "myscriptv4"}) QDir(support(QLatin1String(folder))).removeRecursively();
    }
    static void makeFile(const QString& path, const QByteArray& content) {
        // Creates the missing parent folders first, so that the file can be written.
        QDir().mkpath(QFileInfo(path).absolutePath());
        writeBytes(path, content);
    }
};

TEST_F(LocalPaths, UserIdIsTheIntegerOfTheStoredUser) {
    // With nobody signed in, one function falls back to the name "default" while the other reports
    // that there is no id.
    EXPECT_EQ(util::getUserId(), QStringLiteral("default"));
    EXPECT_EQ(util::_getUserId(), std::nullopt);
    signInAs(42);
    EXPECT_EQ(util::getUserId(), QStringLiteral("42"));
    EXPECT_EQ(util::_getUserId(), 42);
    // The id is stored as a JSON string here, and the digits in it are not converted.
    auth->userBox().write(auth_keys::user, StoreJson{{"userId", "42"}});
    EXPECT_EQ(util::getUserId(), QStringLiteral("default")) << "an id that is no integer is no user";
}

TEST_F(LocalPaths, TheDefaultRootIsStoredOnceOnFirstUse) {
    int writes = 0;
    // Counts the writes to the root key, whose suffix is the user id, here "default".
    settings->settingsBox().listenKey(QStringLiteral("rootPath_default"), [&](const StoreJson&) { ++writes; });
    const QString expected = support(QStringLiteral("default/Inkwarden"));
    EXPECT_EQ(util::resolveSyncPath(), expected);
    EXPECT_EQ(writes, 0) << "resolving alone stores nothing";
    // The first call stores the default and the second finds it, hence a single write for two
    // calls.
    EXPECT_EQ(util::getLocalPath(), expected);
    EXPECT_EQ(util::getLocalPath(), expected);
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(settings->settingsBox().read(QStringLiteral("rootPath_default")), expected.toStdString());
    EXPECT_FALSE(QFileInfo::exists(expected)) << "folders are not created here";

    signInAs(42);
    EXPECT_EQ(util::getDefaultSyncPath(), support(QStringLiteral("42/Inkwarden")));
}

TEST_F(LocalPaths, RootsAndTheirUserPaths) {
    struct Case {
        const char* storedRoot;
        QString localPath;
        QString userPath;
    };
    const QString fallback = support(QStringLiteral("default/Inkwarden"));
    const qsizetype third = util::_findNthSlash(fallback);
    ASSERT_GT(third, 0);
    // The user path runs up to and including the third forward slash. In "C:/Users/a/b/c" the
    // slashes stand at 2, 8 and 10, so the first 11 characters remain: "C:/Users/a/". With fewer
    // than three the path is empty, and backslashes do not count. The row with the empty root must
    // stay last, because the check after the loop reads the root it leaves behind.
    for (const Case& c : {Case{"C:/Users/a/b/c", "C:/Users/a/b/c", "C:/Users/a/"},
                          {"C:/Users/a/", "C:/Users/a/", "C:/Users/a/"},
                          {"C:/Users", "C:/Users", ""},
                          {"C:\\Users\\a\\b", "C:\\Users\\a\\b", ""},
                          {"", fallback, fallback.left(third + 1)}}) {
        settings->setRootPath(QString::fromLatin1(c.storedRoot));
        EXPECT_EQ(util::getLocalPath(), c.localPath) << c.storedRoot;
        EXPECT_EQ(util::getUserPath(), c.userPath) << c.storedRoot;
    }
    EXPECT_EQ(settings->rootPath(), fallback) << "the empty root was replaced by the default";
    // The result is a zero-based index: the slashes stand at 1, 3 and 5, so the third is 5. Too
    // few slashes give -1.
    EXPECT_EQ(util::_findNthSlash(QStringLiteral("a/b/c/d"), 3), 5);
    EXPECT_EQ(util::_findNthSlash(QStringLiteral("a/b"), 3), -1);
}

TEST_F(LocalPaths, LanguagePacksNeedACodeAndANonEmptyConfigurationFile) {
    const QString conf = support(QStringLiteral("myscriptv4/install/conf/"));
    // Four cases follow from two files: one with content, one empty, one language without a file
    // and one empty code. Only the first counts as installed.
    makeFile(conf + QStringLiteral("en_US.conf"), "bundle");
    makeFile(conf + QStringLiteral("ja_JP.conf"), "");
    struct Case {
        const char* code;
        bool installed;
    };
    for (const Case& c : {Case{"en_US", true}, {"ja_JP", false}, {"zh_CN", false}, {"", false}}) {
        EXPECT_EQ(util::isMyScriptLanguagePackInstalled(QLatin1String(c.code)), c.installed) << c.code;
        EXPECT_EQ(util::isMyScriptLanguagePackReady(QLatin1String(c.code)), c.installed) << c.code;
    }
    EXPECT_EQ(util::_myScriptLangConfFile(QString()), std::nullopt);
    // The path is built from the code alone; no zh_CN file exists at this point.
    EXPECT_EQ(util::_myScriptLangConfFile(QStringLiteral("zh_CN")), conf + QStringLiteral("zh_CN.conf"));
}

TEST_F(LocalPaths, TheInstallFolderDropsTheEarlierVersionsFolder) {
    const QString legacy = support(QStringLiteral("myscript"));
    // A file in a subfolder means that the old folder can go only by recursive removal.
    makeFile(legacy + QStringLiteral("/old/pack.bin"), "x");

    EXPECT_EQ(runTask(util::getMyScriptDownloadDirectory()), support(QStringLiteral("myscriptv4/download")));
    EXPECT_TRUE(QFileInfo(support(QStringLiteral("myscriptv4/download"))).isDir());
    EXPECT_TRUE(QFileInfo::exists(legacy)) << "the download folder leaves it";

    const QString install = support(QStringLiteral("myscriptv4/install"));
    // Asking for the install folder both creates it and deletes the old one, so this call changes
    // the disk.
    EXPECT_EQ(runTask(util::getMyScriptInstalledDirectory()), install);
    EXPECT_TRUE(QFileInfo(install).isDir());
    EXPECT_FALSE(QFileInfo::exists(legacy));
    EXPECT_EQ(runTask(util::getMyScriptInstalledDirectory()), install) << "nothing left to delete";

    // Brings the old folder back to show that the watch folder's call removes it as well.
    makeFile(legacy + QStringLiteral("/again"), "x");
    EXPECT_EQ(runTask(util::getMyScriptInstalledWatchDirectory()), install + QStringLiteral("/conf"));
    EXPECT_TRUE(QFileInfo(install + QStringLiteral("/conf")).isDir());
    EXPECT_FALSE(QFileInfo::exists(legacy));
}

}  // namespace
}  // namespace iw::test
