// The handwriting language pages: the add-language page's search, downloads of packs the test
// zips itself and serves from the fake cloud, the archive checks and the install order; the
// installed-languages page's rows, choice and deletion.

#include "assistant/ui/page/myscript_manager/installed_languages.h"
#include "assistant/ui/page/myscript_manager/language_row.h"
#include "assistant/ui/page/myscript_manager/language_test_logic.h"
#include "assistant/ui/page/myscript_manager/language_test_page.h"
#include "assistant/ui/page/myscript_manager/myscript_manager_logic.h"
#include "assistant/ui/page/myscript_manager/myscript_manager_page.h"
#include "core/app_paths.h"
#include "lib_base/ui/message_dialog.h"
#include "sign_in_fixture.h"
#include "test_support/log_tail.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTest>
#include <QToolButton>

#include <sys/stat.h>
#include <zip.h>

#include <deque>

namespace iw::assistant::test {
namespace {

using iw::test::waitUntil;

struct ZipEntry {
    std::string name;
    std::string bytes;
    bool link = false;  // a Unix symbolic link whose target is the bytes
};

// A zip archive of the entries, made with libzip in a scratch folder and read back.
QByteArray zipOf(const std::vector<ZipEntry>& entries) {
    // The folder is deleted when this function returns, so the archive's bytes are read into
    // memory before that.
    QTemporaryDir scratch;
    const QByteArray path = QFile::encodeName(scratch.filePath(QStringLiteral("pack.zip")));
    int error = 0;
    zip_t* archive = zip_open(path.constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    EXPECT_NE(archive, nullptr);
    for (const ZipEntry& entry : entries) {
        // The last argument 0 leaves the buffer with the caller. libzip reads it only at
        // zip_close(), so the entries have to stay alive and unchanged until then.
        zip_source_t* source = zip_source_buffer(archive, entry.bytes.data(), entry.bytes.size(), 0);
        const zip_int64_t index = zip_file_add(archive, entry.name.c_str(), source, ZIP_FL_ENC_UTF_8);
        EXPECT_GE(index, 0) << entry.name;
        // The upper 16 bits of the external attributes hold the Unix mode: S_IFLNK | 0777 is
        // 0xA1FF, shifted to 0xA1FF0000. This is what makes an unpacker see a link and not a plain
        // file.
        if (entry.link)
            zip_file_set_external_attributes(archive, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                             static_cast<zip_uint32_t>(S_IFLNK | 0777) << 16);
    }
    // Closing is what writes the archive to disk, so it has to come before the file is read.
    EXPECT_EQ(zip_close(archive), 0);
    QFile file(QFile::decodeName(path));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

// Tests pick entries by index, so the order counts: 0 is the conf file, 1 the language's own
// resource, 2 the resource shared between languages.
const std::vector<ZipEntry> germanPack = {
    {"recognition-assets/conf/de_DE.conf", "lang de_DE"},
    {"recognition-assets/resources/de_DE/r1.bin", "resource one"},
    {"recognition-assets/resources/mul/m.bin", "shared"},
};

QString supportFolder(const QString& relative) { return applicationSupportDir() + QStringLiteral("/myscriptv4/") + relative; }
QString installed(const QString& relative) { return supportFolder(QStringLiteral("install/") + relative); }

// Creates the parent folders first, because opening a QFile for writing does not make them. It
// returns nothing because ASSERT_TRUE needs a void function.
void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Despite the name this gathers the rows' titles, such as "Deutsch (Österreich)", not codes like
// de_AT.
QStringList codesOf(const QList<LanguageRow*>& rows) {
    QStringList names;
    for (LanguageRow* row : rows) names << row->titleLabel()->text();
    return names;
}

class LanguagePagesTest : public SignInTest {
public:
    void SetUp() override {
        SignInTest::SetUp();
        QDir(supportFolder({})).removeRecursively();
    }
    // Pages go before the folders: closing the add-language page removes its download folder on
    // its own, and settle() lets pending work end before the rest is wiped and the base fixture
    // shuts down.
    void TearDown() override {
        if (manager) closeManager();
        page.reset();
        settle();
        QDir(supportFolder({})).removeRecursively();
        SignInTest::TearDown();
    }

    // The key becomes the path under /store/, so de_DE is served as /store/language/de_DE.zip.
    void servePack(const QString& code, const QByteArray& zip) {
        cloud.withModel([&](CloudModel& model) { model.objects["language/" + code.toStdString() + ".zip"] = zip.toStdString(); });
    }
    // The add-language page, shown and ready.
    MyscriptManagerLogic& openManager() {
        auto* made = new MyscriptManagerPage();
        page.reset(made);
        made->resize(420, 640);
        made->show();
        settle();
        // The rows and the download folder appear after the page is shown, and a download started
        // earlier could find no folder to write to.
        EXPECT_TRUE(waitUntil([&] { return !made->rows().isEmpty() && QFileInfo::exists(supportFolder(QStringLiteral("download"))); }));
        manager = made;
        return *made->logic();
    }
    // Closes the add-language page and waits until its download folder is gone.
    void closeManager() {
        page.reset();
        manager = nullptr;
        EXPECT_TRUE(waitUntil([] { return !QFileInfo::exists(supportFolder(QStringLiteral("download"))); }));
    }
    // Goes by the conf folder alone, so resource files without a conf file don't make a language
    // installed.
    bool installedNow(const QString& code) { return readInstalledLanguageCodes(installed(QStringLiteral("conf"))).contains(code); }
    std::size_t languageRequests() const {
        std::size_t count = 0;
        for (const RecordedRequest& request : cloud.requests()) count += request.path == "/api/official/equipment/language";
        return count;
    }

    std::unique_ptr<QWidget> page;
    // Points to the page held above while the add-language page is open and is null otherwise,
    // which is how TearDown knows whether to close it.
    MyscriptManagerPage* manager = nullptr;
};

TEST_F(LanguagePagesTest, SearchFindsNativeNamesAndTranslatedLabels) {
    MyscriptManagerLogic& logic = openManager();
    EXPECT_EQ(logic.listedLanguages().size(), 65);
    // The same two languages are found by their own name and by the English label, with Germany
    // before Austria. The Czech search is in capitals with accents, so ignoring case has to work
    // beyond ASCII.
    const std::pair<const char*, QStringList> searches[] = {
        {"deutsch", {QStringLiteral("de_DE"), QStringLiteral("de_AT")}},
        {"German", {QStringLiteral("de_DE"), QStringLiteral("de_AT")}},
        {"ČEŠ", {QStringLiteral("cs_CZ")}},
    };
    for (const auto& [text, codes] : searches) {
        manager->searchField()->setText(QString::fromUtf8(text));
        EXPECT_EQ(logic.shownLanguages(), codes) << text;
        EXPECT_EQ(manager->rows().size(), codes.size()) << text;
    }
    manager->searchField()->clear();
    EXPECT_EQ(manager->rows().size(), 65);
}

TEST_F(LanguagePagesTest, DownloadInstallsThePackAndTheRowLeaves) {
    servePack(QStringLiteral("de_DE"), zipOf(germanPack));
    MyscriptManagerLogic& logic = openManager();
    std::vector<double> progress;
    // Samples the progress at each list change while the language is still in the map; the entry
    // is gone once the download has ended.
    QObject::connect(&logic, &MyscriptManagerLogic::listChanged, [&] {
        if (logic.downloadProgress().contains(QStringLiteral("de_DE"))) progress.push_back(logic.downloadProgress().value(QStringLiteral("de_DE")));
    });
    // Holds back the store's answer, so the download stays halfway for as long as the checks on
    // the row need.
    cloud.setFault("GET", "/store/", {.stall = true});
    QCoro::Task<> downloading = logic.download(QStringLiteral("de_DE"));
    // No event loop has run since the call, so the first report must come before the coroutine
    // first suspends. That lets the row change as soon as the user clicks.
    ASSERT_FALSE(progress.empty());
    EXPECT_DOUBLE_EQ(progress.front(), 0.01);
    ASSERT_TRUE(waitUntil([&] { return cloud.stalledCount() == 1; }));
    // While it runs: the progress bar and the cancel button in the row.
    manager->searchField()->setText(QStringLiteral("deutsch"));
    ASSERT_EQ(manager->rows().size(), 2);
    EXPECT_NE(manager->rows()[0]->progressBar(), nullptr);
    EXPECT_EQ(manager->rows()[0]->trailing()->objectName(), QStringLiteral("ic_cancel.svg"));
    EXPECT_EQ(manager->rows()[1]->trailing()->objectName(), QStringLiteral("ic_download.svg"));
    QCoreApplication::processEvents();  // the rebuilt rows show and lay out
    saveScreenshot(*page, QStringLiteral("language_manager_downloading.png"));
    // A second start of the same language does nothing.
    runTask(logic.download(QStringLiteral("de_DE")));
    cloud.releaseStalled();
    runTask(std::move(downloading));

    // Two starts but one request: the second call returned while the first was still stalled.
    ASSERT_EQ(languageRequests(), 1u);
    for (const RecordedRequest& request : cloud.requests()) {
        if (request.path != "/api/official/equipment/language") continue;
        EXPECT_EQ(request.method, "POST");
        EXPECT_EQ(request.header("language_version"), "v4");
        EXPECT_EQ(request.body, R"({"countryCode":"de_DE"})");
    }
    EXPECT_DOUBLE_EQ(progress.back(), 1.0);
    EXPECT_TRUE(logic.downloadProgress().isEmpty());
    EXPECT_TRUE(logic.cancelTokens().isEmpty());
    // The leading recognition-assets folder of the archive is dropped, so its conf and resources
    // land directly under install.
    for (const char* file : {"conf/de_DE.conf", "resources/de_DE/r1.bin", "resources/mul/m.bin"})
        EXPECT_TRUE(QFileInfo(installed(QString::fromLatin1(file))).isFile()) << file;
    // The search for "deutsch" is still set, so of its two hits only the language not yet
    // installed remains.
    EXPECT_TRUE(waitUntil([&] { return codesOf(manager->rows()) == QStringList{QStringLiteral("Deutsch (Österreich)")}; }));
    // The archive outlives the install; it goes with the download folder when the page closes.
    EXPECT_TRUE(QFileInfo(supportFolder(QStringLiteral("download/de_DE.zip"))).isFile());
    EXPECT_TRUE(lastToastText().isEmpty());

    closeManager();
}

TEST_F(LanguagePagesTest, FailedDownloadsInstallNothing) {
    struct Row {
        const char* name;
        // Null for the rows that need no step while the download runs.
        std::function<void(LanguagePagesTest&, MyscriptManagerLogic&)> during;  // after the start
        bool installed;
        bool toast;
        const char* logged;
    };
    const Row rows[] = {
        {"cancelled mid-download",
         [](LanguagePagesTest& t, MyscriptManagerLogic& logic) {
             // Cancels once the store request is known to be held, and lets the answer go
             // afterwards, so the data comes to a download that is already cancelled.
             ASSERT_TRUE(waitUntil([&] { return t.cloud.stalledCount() == 1; }));
             logic.cancelDownload(QStringLiteral("de_DE"));
             t.cloud.releaseStalled();
         },
         false, false, "_downloadError"},
        {"refused answer", nullptr, false, false, "Code: E0701"},
        {"md5 other than announced", nullptr, false, false, "is not the announced"},
        {"store error", nullptr, false, true, "_downloadError"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The rows share one fixture, so files and the toast of the previous row are cleared
        // first; otherwise they could decide this row's result.
        QDir(supportFolder({})).removeRecursively();
        ui::EasyFloat::instance().dismiss();
        servePack(QStringLiteral("de_DE"), zipOf(germanPack));
        const std::string name = row.name;
        if (name == "cancelled mid-download") cloud.setFault("GET", "/store/", {.stall = true});
        if (name == "refused answer")
            cloud.setFault("POST", "official/equipment/language", {.body = R"({"success":false,"errorCode":"E0701","errorMsg":"no"})"});
        if (name == "md5 other than announced") {
            // The answer points at the real pack, so the download itself works and the pack is
            // turned down by the checksum comparison alone.
            const std::string url = cloud.origin() + "/store/language/de_DE.zip";
            cloud.setFault("POST", "official/equipment/language",
                           {.body = R"({"success":true,"voT":{"url":")" + url + R"(","md5":"00000000000000000000000000000000"}})"});
        }
        if (name == "store error") cloud.setFault("GET", "/store/", {.status = 500});
        // Opened before the download starts, so that its messages fall inside the tail, and anew
        // for each row, so that an earlier row's messages don't count.
        iw::test::LogTail log;
        MyscriptManagerLogic& logic = openManager();
        QCoro::Task<> downloading = logic.download(QStringLiteral("de_DE"));
        if (row.during) row.during(*this, logic);
        runTask(std::move(downloading));
        settle();
        EXPECT_EQ(installedNow(QStringLiteral("de_DE")), row.installed);
        EXPECT_FALSE(logic.isDownloading(QStringLiteral("de_DE")));
        EXPECT_EQ(manager->rows()[10]->trailing()->objectName(), QStringLiteral("ic_download.svg"));
        EXPECT_EQ(!lastToastText().isEmpty(), row.toast) << lastToastText().toStdString();
        EXPECT_FALSE(log.matching(QString::fromLatin1(row.logged)).isEmpty());
        closeManager();
    }
}

TEST_F(LanguagePagesTest, UnsafeOrIncompletePacks) {
    struct Row {
        const char* name;
        std::vector<ZipEntry> entries;
        bool resourcesCopied;
    };
    // The four unsafe packs also hold a good conf file. If the bad entry were merely skipped, that
    // file would mark the language as installed, so the test demands that the whole pack is
    // refused. The last pack is harmless but lacks the conf: its resources are copied, yet the
    // language stays uninstalled.
    const Row rows[] = {
        {"climbs out", {{"../x", "bad"}, germanPack[0]}, false},
        {"absolute", {{"/abs/x", "bad"}, germanPack[0]}, false},
        {"climbs out below the top", {{"recognition-assets/../../x", "bad"}, germanPack[0]}, false},
        {"link", {{"recognition-assets/resources/de_DE/r1.bin", "/etc/passwd", true}, germanPack[0]}, false},
        {"no conf", {germanPack[1], germanPack[2]}, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QDir(supportFolder({})).removeRecursively();
        servePack(QStringLiteral("de_DE"), zipOf(row.entries));
        MyscriptManagerLogic& logic = openManager();
        runTask(logic.download(QStringLiteral("de_DE")));
        EXPECT_FALSE(installedNow(QStringLiteral("de_DE")));
        EXPECT_EQ(QFileInfo(installed(QStringLiteral("resources/de_DE/r1.bin"))).isFile(), row.resourcesCopied);
        // These are places an escaping entry could reach. Unpacked in download/de_DE, both "../x"
        // and "recognition-assets/../../x" would end at download/x.
        for (const QString& outside : {supportFolder(QStringLiteral("x")), supportFolder(QStringLiteral("download/x")), QStringLiteral("/abs/x")})
            EXPECT_FALSE(QFileInfo::exists(outside)) << outside.toStdString();
        // A refused pack must not leave its unpacking folder behind either.
        if (!row.resourcesCopied) {
            EXPECT_FALSE(QFileInfo::exists(supportFolder(QStringLiteral("download/de_DE"))));
        }
        closeManager();
    }
}

// A folder that isn't empty stands where the resource file must go, so the copy fails after a good
// download and unpacking.
TEST_F(LanguagePagesTest, AResourceThatCannotBeCopiedLeavesTheLanguageUninstalled) {
    servePack(QStringLiteral("de_DE"), zipOf(germanPack));
    // A folder where the pack's resource file must go.
    ASSERT_TRUE(QDir().mkpath(installed(QStringLiteral("resources/de_DE/r1.bin/inside"))));
    MyscriptManagerLogic& logic = openManager();
    runTask(logic.download(QStringLiteral("de_DE")));
    settle();
    EXPECT_FALSE(installedNow(QStringLiteral("de_DE")));
    // The conf file marks a language as installed, so it may be written only after the resources
    // are in place. A failed copy therefore leaves none, and the user gets a toast.
    EXPECT_FALSE(QFileInfo::exists(installed(QStringLiteral("conf/de_DE.conf"))));
    EXPECT_FALSE(lastToastText().isEmpty());
}

class InstalledLanguagesTest : public LanguagePagesTest {
public:
    void SetUp() override {
        LanguagePagesTest::SetUp();
        // With no stored choice the current language falls back to en_US, which is why the dot
        // starts on the first row.
        runTask(settings->setMyScriptLanguage(std::nullopt).wait());
        // Written out of order on purpose to test the sorting. Of the eight conf files made here
        // six become rows: the unknown xx_XX and the empty ko_KR file are left out.
        for (const char* code : {"ja_JP", "zh_TW", "de_DE", "en_US", "af_ZA", "zh_CN", "xx_XX"})
            writeFile(installed(QStringLiteral("conf/%1.conf").arg(QLatin1String(code))), "conf");
        writeFile(installed(QStringLiteral("conf/ko_KR.conf")), {});
        for (const char* folder : {"af_ZA", "mul"}) writeFile(installed(QStringLiteral("resources/%1/r.bin").arg(QLatin1String(folder))), "r");
    }
    LanguageTestPage& openInstalled() {
        auto* made = new LanguageTestPage();
        page.reset(made);
        made->resize(420, 640);
        made->show();
        settle();
        EXPECT_TRUE(waitUntil([&] { return !made->rows().isEmpty(); }));
        return *made;
    }
};

TEST_F(InstalledLanguagesTest, RowsOrderDotAndDeleteButtons) {
    LanguageTestPage& shown = openInstalled();
    QStringList codes;
    for (const InstalledLanguageBean& bean : shown.logic()->installedList()) codes << bean.code;
    // The four built-in languages come first in a fixed order of their own, and the downloaded
    // ones follow.
    EXPECT_EQ(codes.join(QLatin1Char(' ')), QStringLiteral("en_US zh_CN zh_TW ja_JP af_ZA de_DE"));
    ASSERT_EQ(shown.rows().size(), 6);
    EXPECT_EQ(shown.rows()[0]->trailing()->objectName(), QStringLiteral("currentDot"));
    for (int builtIn = 1; builtIn < 4; ++builtIn) EXPECT_EQ(shown.rows()[builtIn]->trailing(), nullptr) << builtIn;
    EXPECT_EQ(shown.rows()[4]->trailing()->objectName(), QStringLiteral("ic_delete.svg"));
    EXPECT_EQ(shown.rows()[5]->subtitleLabel()->text(), QStringLiteral("German (Germany)"));
    saveScreenshot(shown, QStringLiteral("language_installed.png"));

    // Choosing de_DE stores it and moves the dot; en_US loses it but, built in, gets no delete button.
    QTest::mouseClick(shown.rows()[5], Qt::LeftButton);
    EXPECT_EQ(settings->myScriptLanguage(), QStringLiteral("de_DE"));
    EXPECT_EQ(shown.rows()[5]->trailing()->objectName(), QStringLiteral("currentDot"));
    EXPECT_EQ(shown.rows()[0]->trailing(), nullptr);

    // Created just before the click on the last row, so it holds that one page push and nothing
    // from the steps above.
    RecordedNavigation navigation;
    QTest::mouseClick(shown.addLanguageRow(), Qt::LeftButton);
    ASSERT_EQ(navigation.record.pagePushes.size(), 1u);
    EXPECT_EQ(navigation.record.pagePushes[0].name, QStringLiteral("/languageManager"));
}

TEST_F(InstalledLanguagesTest, DeletingRemovesThePackAndTheWatchDropsTheRow) {
    LanguageTestPage& shown = openInstalled();
    // The argument is a row index. This call removes nothing, so index 4 in the next line still
    // means af_ZA.
    runTask(shown.logic()->delete_(1));  // zh_CN: built in, stays
    runTask(shown.logic()->delete_(4));  // af_ZA
    EXPECT_FALSE(QFileInfo::exists(installed(QStringLiteral("conf/af_ZA.conf"))));
    EXPECT_FALSE(QFileInfo::exists(installed(QStringLiteral("resources/af_ZA"))));
    // The shared resource folder belongs to other languages too and has to survive the deletion.
    EXPECT_TRUE(QFileInfo::exists(installed(QStringLiteral("resources/mul/r.bin"))));
    EXPECT_TRUE(QFileInfo::exists(installed(QStringLiteral("conf/zh_CN.conf"))));
    // The row goes when the watch on the folder notices the change, some time after the files are
    // gone, so the count is awaited. With 6 - 1 = 5 rows, German moves up to index 4.
    EXPECT_TRUE(waitUntil([&] { return shown.rows().size() == 5; }));
    EXPECT_EQ(shown.rows()[4]->titleLabel()->text(), QStringLiteral("Deutsch (Deutschland)"));
}

TEST_F(InstalledLanguagesTest, TheDeleteButtonAsksFirst) {
    LanguageTestPage& shown = openInstalled();
    QTest::mouseClick(qobject_cast<QToolButton*>(shown.rows()[4]->trailing()), Qt::LeftButton);
    ui::MessageDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = shown.findChild<ui::MessageDialog*>()) != nullptr && dialog->isVisible(); }));
    EXPECT_EQ(dialog->titleLabel()->text(), QStringLiteral("Prompt"));
    saveScreenshot(*dialog, QStringLiteral("language_delete_confirm.png"));
    QTest::mouseClick(qobject_cast<QWidget*>(dialog->confirmButton()), Qt::LeftButton);
    // Files are removed after the dialog is confirmed, not within the click, so the test waits for
    // the conf file to disappear.
    EXPECT_TRUE(waitUntil([] { return !QFileInfo::exists(installed(QStringLiteral("conf/af_ZA.conf"))); }));
}

}  // namespace
}  // namespace iw::assistant::test
