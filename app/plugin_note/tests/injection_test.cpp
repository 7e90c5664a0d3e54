/*
 * Checks that injection::init only registers how things are made, that it completes when a
 * registration throws, and that Global works out its names and folders on demand. The fixture
 * passes init factories with a counted fake source and a null PDF engine, so no library is needed.
 * The locator and the DependencyRegistry are shared by the whole process, so whatever init puts
 * there has to be taken out after each test.
 */
#include <plugin_note/common/global.h>
#include <plugin_note/data/note_data_source.h>
#include <plugin_note/data/registered_sources.h>
#include <plugin_note/domain/repositories.h>
#include <plugin_note/domain/caches/note_page_cache.h>
#include <plugin_note/injection.h>

#include "fake_note_data_source.h"

#include <core/app_paths.h>
#include <core/iw_error.h>
#include <lib_base/translation.h>
#include <test_support/log_tail.h>
#include <test_support/run_task.h>

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace iw::note {
namespace {

class InjectionTest : public ::testing::Test {
protected:
    // A repository left behind would be found by the next test, which would then see no new source
    // made. Repositories go before the data sources, in the removers list too.
    void TearDown() override {
        injection::locator().remove<NoteRepository>();
        injection::locator().remove<NoteDataSource>();
        for (auto remove : removers) remove();
        DependencyRegistry::instance().remove<NotePageCache>();
    }

    // The source factory captures this, so it must not run once the fixture is gone. The cast
    // gives the engine lambda the return type MuPdfInst* in place of nullptr_t.
    injection::Factories counting() {
        return {.noteDataSource =
                    [this] {
                        ++sourcesMade;
                        return std::make_shared<fakes::FakeNoteDataSource>();
                    },
                .pdfEngine = [] { return static_cast<MuPdfInst*>(nullptr); },
                .beforePageCache = {}};
    }

    // Counts runs of the factory, not lookups.
    int sourcesMade = 0;
    // remove is a template chosen by type, so each type needs its own lambda before TearDown can
    // loop over them. A type newly registered by init needs an entry here.
    std::vector<std::function<void()>> removers{
        [] { injection::locator().remove<WindowsRepository>(); }, [] { injection::locator().remove<PdfRepository>(); },
        [] { injection::locator().remove<MyScriptRepository>(); }, [] { injection::locator().remove<NetRepository>(); },
        [] { injection::locator().remove<DBRepository>(); }, [] { injection::locator().remove<WindowsDataSource>(); },
        [] { injection::locator().remove<PdfDataSource>(); }, [] { injection::locator().remove<MyScriptDataSource>(); },
        [] { injection::locator().remove<NetDataSource>(); }, [] { injection::locator().remove<DBDatasource>(); }};
};

TEST_F(InjectionTest, NothingIsMadeBeforeItsFirstLookupAndThenOnce) {
    test::runTask(injection::init(counting()));
    // Still 0 after init; the two lookups below then bring it to 1, not 2.
    EXPECT_EQ(sourcesMade, 0);
    const auto first = injection::locator().find<NoteRepository>();
    const auto second = injection::locator().find<NoteRepository>();
    EXPECT_EQ(first, second);
    EXPECT_EQ(sourcesMade, 1);
    EXPECT_NE(injection::locator().find<DBRepository>(), nullptr);
    EXPECT_NE(injection::locator().find<NetRepository>(), nullptr);
    // The null engine comes through unchanged, so a lookup of the PDF source works without an
    // engine.
    EXPECT_EQ(injection::locator().find<PdfDataSource>()->engine(), nullptr);
    EXPECT_NE(DependencyRegistry::instance().find<NotePageCache>(), nullptr);
}

TEST_F(InjectionTest, AThrowingRegistrationIsLoggedAndInitCompletes) {
    injection::Factories factories = counting();
    // Thrown while init runs. If it escaped, runTask would pass it on and the test would end
    // before the log check.
    factories.beforePageCache = [] { throw IwError(QStringLiteral("registry broke")); };
    test::LogTail log;
    test::runTask(injection::init(factories));
    EXPECT_EQ(log.matching("injection init failed: registry broke").size(), 1);
}

TEST(GlobalTest, LayerNamesAndFoldersOnFirstUse) {
    // Global keeps its values between calls, so the reset drops what an earlier test left, and the
    // one at the end does the same for later tests.
    Global::reset();
    // The expected names go through tr as well, so the check doesn't depend on the language; the
    // plain layers are numbered from 1.
    const QString layer = tr(QStringLiteral("txt_layer"));
    EXPECT_EQ(Global::layerList(), (QStringList{tr(QStringLiteral("txt_background_layer")),
                                                tr(QStringLiteral("txt_main_layer")), layer + " 1", layer + " 2",
                                                layer + " 3"}));
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    EXPECT_EQ(test::runTask(Global::noteDataPath()), cache + "/.data/Note");
    // Had the first call moved the stored path out, this second answer would be empty.
    EXPECT_EQ(test::runTask(Global::noteDataPath()), cache + "/.data/Note") << "kept, not handed out";
    EXPECT_TRUE(QFileInfo(cache + "/.data/Note").isDir());
    // Expected to exist already, before noteCacheFilePath is called.
    EXPECT_TRUE(QFileInfo(cache + "/.noteCache").isDir());
    EXPECT_EQ(test::runTask(Global::noteCacheFilePath()), cache + "/.noteCache");
    EXPECT_EQ(test::runTask(Global::ffiLogDir()), applicationSupportDir() + "/log");
    EXPECT_TRUE(QFileInfo(applicationSupportDir() + "/log").isDir());
    Global::reset();
}

}  // namespace
}  // namespace iw::note
