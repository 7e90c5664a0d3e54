// The recognition languages: the usable list of a configuration folder in its order, the
// current language, the export language and its name, the resources loaded with the real
// binding, and the dialog asking for a missing pack.

#include "service_stores.h"

#include <plugin_note/activity/dialogs/tips_dialogs.h>
#include <plugin_note/activity/utils/myscript_lang_export_helper.h>
#include <plugin_note/common/global.h>
#include <plugin_note/data/repositories/myscript_repository_impl.h>
#include <plugin_note/domain/usecases/lang_usecases.h>

#include <lib_base/file_open_service_factory.h>
#include <lib_base/translation.h>
#include <test_support/run_task.h>
#include <test_support/wait_until.h>

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace iw::note {
namespace {

void writeFile(const QString& path, const QByteArray& bytes = "conf") {
    // Creates the parent folders too, so a row may name a file several levels down.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    // A fatal assertion leaves only this helper; the calling test records the failure and runs on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Each test gets its own stores and folder, so it starts with no language chosen. Global outlives
// a test and is reset by hand, while the stores still exist.
class RecognitionLanguagesTest : public ::testing::Test {
public:
    void TearDown() override { Global::reset(); }

    QList<LangEntity> listOf(const QString& confDir) {
        // A new repository for each call keeps nothing from the one before, so a choice shows up
        // here only if it was stored outside the repository.
        const auto repository = std::make_shared<MyScriptRepositoryImpl>(std::make_shared<MyScriptDataSource>());
        return test::runTask(makeGetLangListUseCase(fixedRepository(repository))->call({.confDir = confDir}));
    }
    static QString codes(const QList<LangEntity>& list) {
        QStringList found;
        // An entry reads as its code, with a star when current, so one string checks content,
        // order and mark: "en_US de_DE fr_FR*".
        for (const LangEntity& entity : list) found << entity.lang + (entity.isCurrent ? QStringLiteral("*") : QString());
        return found.join(QLatin1Char(' '));
    }

    test_stores::ServiceStores stores;
    QTemporaryDir folder;
};

TEST_F(RecognitionLanguagesTest, UsableLanguagesInListOrder) {
    struct Row {
        const char* name;
        QStringList files;  // below the configuration folder
        const char* expected;  // "*" marks the current one ("myScriptLanguage" unset)
    };
    // With nothing chosen en_US is current, but only if the folder offers it: the second row has
    // no star at all. In the third row en_US.conf is itself a folder, made by writing a file
    // inside it, and must not count as a configuration. The last row's order fits a comparison by
    // code point, where S and T come before Í (U+00CD) and Č (U+010C).
    const Row rows[] = {
        {"built-in first, then by native name", {"fr_FR.conf", "en_US.conf", "de_DE.conf"}, "en_US* de_DE fr_FR"},
        {"the built-ins' own order", {"ja_JP.conf", "zh_CN.conf"}, "zh_CN ja_JP"},
        {"unknown codes and folders add nothing", {"xx_XX.conf", "en_US.conf/inner.txt"}, ""},
        {"files in sub-folders count", {"sub/deeper/pl_PL.conf", "pl_PL.bin"}, "pl_PL"},
        {"accented names after the Latin ones", {"cs_CZ.conf", "is_IS.conf", "tr_TR.conf", "sv_SE.conf"}, "sv_SE tr_TR is_IS cs_CZ"},
    };
    int index = 0;
    for (const Row& row : rows) {
        // Every row gets a folder of its own, so files of earlier rows cannot show up in its list;
        // conf0 is used again below.
        const QString conf = folder.filePath(QStringLiteral("conf%1").arg(index++));
        QDir().mkpath(conf);
        for (const QString& file : row.files) writeFile(conf + QLatin1Char('/') + file);
        EXPECT_EQ(codes(listOf(conf)), QString::fromLatin1(row.expected)) << row.name;
    }
    // A folder that does not exist gives an empty list, not a failure.
    EXPECT_TRUE(listOf(folder.filePath(QStringLiteral("missing"))).isEmpty());

    const QString conf = folder.filePath(QStringLiteral("conf0"));
    // The choice is made through one repository and read back through another, so it has to travel
    // through the settings.
    test::runTask(makeSetCurrentLangUseCase(fixedRepository(std::make_shared<MyScriptRepositoryImpl>(std::make_shared<MyScriptDataSource>())))
                      ->call(QStringLiteral("fr_FR")));
    EXPECT_EQ(stores.settings->myScriptLanguage(), QStringLiteral("fr_FR"));
    const QList<LangEntity> list = listOf(conf);
    // Only the mark moves; the chosen language does not jump to the front.
    EXPECT_EQ(codes(list), QStringLiteral("en_US de_DE fr_FR*"));
    // The entry carries the translation key of its name, not the translated text.
    EXPECT_EQ(list[1], (LangEntity{QStringLiteral("de_DE"), QStringLiteral("note_lang_de_DE"), false}));
}

TEST_F(RecognitionLanguagesTest, ExportLanguageAndItsName) {
    using namespace plugin_note::MyScriptLangExportHelper;
    // A code passed in wins, with the spaces around it removed.
    EXPECT_EQ(resolveExportLang(QStringLiteral(" fr_FR ")), QStringLiteral("fr_FR"));
    // These two need the language setting still unset: without an argument, or with a blank one,
    // the fallback is en_US.
    EXPECT_EQ(resolveExportLang(), QStringLiteral("en_US"));
    EXPECT_EQ(resolveExportLang(QStringLiteral("  ")), QStringLiteral("en_US"));
    // From here the stored language takes the place of the fallback.
    stores.settings->setMyScriptLanguage(QStringLiteral("de_DE"));
    EXPECT_EQ(resolveExportLang(), QStringLiteral("de_DE"));
    // A code without a known name is shown as it is.
    EXPECT_EQ(displayLangName(QStringLiteral("xx")), QStringLiteral("xx"));
    EXPECT_EQ(displayLangName(QStringLiteral("de_DE")), iw::tr(QStringLiteral("note_lang_de_DE")));
    // Rules out that the line above holds only because the translation is absent and both sides
    // are the bare key.
    EXPECT_NE(displayLangName(QStringLiteral("de_DE")), QStringLiteral("note_lang_de_DE"));
}

TEST_F(RecognitionLanguagesTest, LoadingTheShippedResourcesSetsTheFolders) {
    const QString install = folder.filePath(QStringLiteral("install"));
    const auto repository = std::make_shared<MyScriptRepositoryImpl>(std::make_shared<MyScriptDataSource>());
    EXPECT_TRUE(test::runTask(makeLoadDefaultLangUseCase(fixedRepository(repository))->call(install)));
    EXPECT_EQ(lastLoadedLangFolder(), install);
    EXPECT_EQ(Global::myscriptConfDir(), install + QStringLiteral("/conf"));
    EXPECT_EQ(Global::myscriptTempDir(), install + QStringLiteral("/temp"));
    EXPECT_EQ(Global::myscriptPackageDir(), install + QStringLiteral("/package"));
    // The copied configuration folder goes through the same listing as the hand-made ones and
    // yields these four languages, the built-ins in their own order.
    EXPECT_EQ(codes(listOf(Global::myscriptConfDir())), QStringLiteral("en_US* zh_CN zh_TW ja_JP"));

    // A folder below a regular file cannot take the copy: false, the folders stay.
    writeFile(folder.filePath(QStringLiteral("plain")));
    const QString impossible = folder.filePath(QStringLiteral("plain/install"));
    EXPECT_FALSE(test::runTask(makeLoadDefaultLangUseCase(fixedRepository(repository))->call(impossible)));
    // The folder is remembered as soon as it is asked for, even when loading fails, so it can
    // differ from the folders in Global, which still belong to the first load.
    EXPECT_EQ(lastLoadedLangFolder(), impossible);
    EXPECT_EQ(Global::myscriptConfDir(), install + QStringLiteral("/conf"));
}

TEST_F(RecognitionLanguagesTest, MissingPackDialogConfirmOpensTheLanguagePage) {
    QStringList opened;
    // The callback holds a reference to the local list, and the service is shared by the whole
    // program; the empty callback at the end replaces it before the list goes away.
    FileOpenServiceFactory::instance().registerCallback(QStringLiteral("openAdapter"),
                                                        [&](const QVariant& route) { opened << route.toString(); });
    QWidget window;
    window.resize(600, 600);
    window.show();
    // Cancel comes first because the list of opened routes is never cleared: it must still be
    // empty after the first round and hold exactly one route after the second.
    for (const bool confirm : {false, true}) {
        QCoro::Task<> asking = plugin_note::MyScriptLangExportHelper::showLangPackMissingDialogForLang(QStringLiteral("de_DE"), &window);
        plugin_note::TwoButtonTipsDialog* dialog = nullptr;
        // The condition also stores the dialog it finds, so the pointer is set once the wait
        // succeeds.
        ASSERT_TRUE(test::waitUntil([&] { return (dialog = window.findChild<plugin_note::TwoButtonTipsDialog*>()) && dialog->isVisible(); }));
        EXPECT_EQ(dialog->findChild<QPushButton*>(QStringLiteral("tipsConfirm"))->text(),
                  iw::tr(QStringLiteral("assistant_recognition_lang_reinstall_action")));
        dialog->findChild<QPushButton*>(confirm ? QStringLiteral("tipsConfirm") : QStringLiteral("tipsCancel"))->click();
        // Runs the task to its end, so that any route it opens is recorded before the check.
        test::runTask(std::move(asking));
        EXPECT_EQ(opened, confirm ? QStringList{QStringLiteral("/languageTest")} : QStringList{});
        // Carries out pending deleteLater calls now; otherwise the next round's findChild could
        // pick up the dialog just closed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    FileOpenServiceFactory::instance().registerCallback(QStringLiteral("openAdapter"), [](const QVariant&) {});
}

}  // namespace
}  // namespace iw::note
