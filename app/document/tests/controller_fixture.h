/*
 * Builds and takes down the services a reader needs for each test, with files kept under the
 * test's own folder. SetUp registers them in the process-wide registry and installs hooks that
 * point back at the fixture, and TearDown undoes both. Tests open a reader with openReader, let
 * its posted work finish with settle, and then look at the controller, the call counts or the
 * database.
 */
#pragma once
// The reader controller's world without widgets: a fake clock, the services the sync folder
// comes from, a fresh app database, the window size a test sets, and the controller itself.

#include "reader_fixture.h"
#include "reader_test_seams.h"

#include "document/doc/pdf/controller/pdf_mark_highlight_controller.h"
#include "document/doc/pdf/pdf_logic.h"
#include "document/doc/utils/utils.h"

#include "lib_base/auth_service.h"
#include "lib_base/database/app_database.h"
#include "lib_base/database/recent_file_dao.h"
#include "lib_base/dependency_registry.h"
#include "lib_base/key_value_store.h"
#include "lib_base/settings_service.h"
#include "shared_prefs/shared_preferences.h"
#include "test_support/fake_clock.h"
#include "test_support/run_task.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>

#include <map>
#include <memory>
#include <string>

namespace iw::document::test {

class ControllerTest : public LibraryTest {
protected:
    void SetUp() override {
        LibraryTest::SetUp();
        // Installed before the services are created, so that they start on the fake time.
        clock.install();
        auto& registry = DependencyRegistry::instance();
        auth = registry.put(std::make_shared<AuthService>(file("stores")));
        iw::test::runTask(auth->init());
        settings = registry.put(std::make_shared<SettingsService>(file("stores")));
        iw::test::runTask(settings->init());
        // The settings have to be loaded by init before the root path is set on them.
        settings->setRootPath(syncRoot);
        QDir().mkpath(syncRoot + QStringLiteral("/Document"));
        database = registry.put(std::make_shared<db::AppDatabase>(
            QStringLiteral("default"), db::DatabaseSettings{QStringLiteral("reader-test-key"), [] { return QString(); }}));
        iw::test::runTask(database->ready());
        prefs::useSharedPreferencesFile(file("prefs.json"));
        // The source reads the member at each call, so a test can assign window at any moment and
        // the next getWindowSize returns it.
        utils::setWindowSizeSource([this] { return window; });
        PDFProvider::observeCalls([this](std::string_view operation) { ++calls[std::string(operation)]; });
        NoteData::observeCalls([this](std::string_view operation) { ++calls[std::string(operation)]; });
    }
    // The reader closes and its posted work drains while the database and services still exist.
    // The hooks capture this and sit in static state, so they are cleared before the fixture goes.
    void TearDown() override {
        if (logic) closeReader();
        settle();
        PDFProvider::observeCalls({});
        NoteData::observeCalls({});
        utils::setWindowSizeSource({});
        prefs::useSharedPreferencesFile({});
        auto& registry = DependencyRegistry::instance();
        iw::test::runTask(database->close());
        registry.remove<db::AppDatabase>({}, RemoveMode::force);
        // Pending saves are waited for before the services are removed and the open stores
        // forgotten; otherwise a late write could run into the next test.
        iw::test::runTask(auth->userBox().lastSave().wait());
        iw::test::runTask(settings->settingsBox().lastSave().wait());
        registry.remove<SettingsService>({}, RemoveMode::force);
        registry.remove<AuthService>({}, RemoveMode::force);
        KeyValueStore::forgetOpenStoresForTests();
        QCoreApplication::sendPostedEvents();
        setClock(nullptr);
        LibraryTest::TearDown();
    }

    // A controller for the document, opened at the page, as the reader's route makes it.
    PDFLogic& openReader(const QString& path, int lastPage = 0, ReaderSeams seams = {}) {
        // The returned reference holds until closeReader or another openReader, either of which
        // destroys this controller.
        logic = std::make_unique<PDFLogic>(testSeams(std::move(seams)));
        logic->onInit();
        logic->setPath(path);
        logic->setLastPageCache(lastPage);
        // The path and the cached last page must be set by now, as loading starts from them.
        iw::test::runTask(logic->loadPdf());
        return *logic;
    }
    void closeReader() {
        logic->onClose();
        logic.reset();
    }
    // Runs posted work (the recent-files write, detached loads) until the loop is quiet.
    void settle() {
        QElapsedTimer waited;
        waited.start();
        // Quiet means five rounds in a row with no load in progress; a round that finds the reader
        // loading starts the count again. The five-second limit runs on real time, so it still
        // ends the loop while the fake clock stands still.
        for (int quiet = 0; quiet < 5 && waited.elapsed() < 5000;) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            quiet = (logic && logic->isLoading()) ? 0 : quiet + 1;
        }
    }
    void advance(int milliseconds) { clock.advance(std::chrono::milliseconds(milliseconds)); }
    // The page the recent-files table holds for the file, -1 without a row.
    std::int64_t recentPage(const QString& path) {
        // The page is written by a detached task, so the query has to wait for it or it could read
        // the earlier row.
        settle();
        const db::SqlParams key{db::RecentFileDao::keyOf(path)};
        const db::SqlResult rows =
            iw::test::runTask(database->executor().select(QStringLiteral("SELECT page FROM recent WHERE id = ?1"), key));
        return rows.rows.empty() ? -1 : std::get<std::int64_t>(rows.rows[0].values[0]);
    }
    QString inSync(const QString& relative) const { return syncRoot + QLatin1Char('/') + relative; }

    iw::test::FakeClock clock;
    QString syncRoot = file("Sync");
    std::shared_ptr<AuthService> auth;
    std::shared_ptr<SettingsService> settings;
    std::shared_ptr<db::AppDatabase> database;
    QSizeF window{3000, 3000};
    // Calls by operation name; PDFProvider and NoteData add to the same map, so a name used by
    // both is counted together.
    std::map<std::string, int> calls;
    std::unique_ptr<PDFLogic> logic;
};

}  // namespace iw::document::test
