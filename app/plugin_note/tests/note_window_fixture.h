/*
 * Puts a note window together for a test: it registers the controllers with fakes as their
 * neighbours, builds the main page from a route and turns the event loop until a condition holds.
 * Tests set the answers of the fakes before an open and read what they recorded after it. show()
 * only starts an open, while open() also waits for its end. TearDown() takes things apart in a
 * fixed order: the page, the controllers, the preloads still planned, then the note's states.
 */
#pragma once
// A note window over the real library whose neighbours are fakes: the page links, the link
// click, the recognition languages and the catalog clean-up record what they are asked and
// answer what the test sets. Notes come from the fixture builder; the clock is fake.

#include "note_open_fixture.h"

#include <plugin_note/activity/controllers/note_bar_controller.h>
#include <plugin_note/activity/controllers/select_lang_controller.h>
#include <plugin_note/activity/dialogs/tips_dialogs.h>
#include <plugin_note/activity/note_window_host.h>
#include <plugin_note/activity/pages/note_main_page.h>
#include <plugin_note/common/widgets/loading_overlay_ext.h>

#include <core/iw_error.h>
#include <lib_base/routing/route_entry.h>
#include <lib_base/ui/loading_overlay.h>
#include <note_fixture/paged_note.h>

#include <QDir>
#include <QMouseEvent>

#include <optional>
#include <vector>

namespace iw::plugin_note::test_window {

class FakePageLinks : public note::GetPageLinkInfoUseCase {
public:
    // The base can do with a null argument because call() is overridden and uses nothing of the
    // base.
    FakePageLinks() : GetPageLinkInfoUseCase(nullptr) {}
    QCoro::Task<QList<note::LinkEntity>> call(note::GetPageLinkInfoParams params) override {
        // Recorded before the failure, so a request that fails is seen as well.
        asked.push_back(params);
        if (fail) throw IwError(QStringLiteral("links unreadable"));
        const QList<note::LinkEntity> answer = links;  // co_return of the member itself would move it out
        co_return answer;
    }
    QList<note::LinkEntity> links;
    std::vector<note::GetPageLinkInfoParams> asked;
    bool fail = false;
};

class FakeClickLink : public note::ClickLinkUseCase {
public:
    FakeClickLink() : ClickLinkUseCase(nullptr) {}
    QCoro::Task<note::Result<note::ClickLinkResponse>> call(note::ClickLinkParams params) override {
        asked.push_back(params);
        const note::Result<note::ClickLinkResponse> given = answer;  // likewise
        co_return given;
    }
    // Unless a test sets another, the answer is a success with an empty response.
    note::Result<note::ClickLinkResponse> answer = note::Result<note::ClickLinkResponse>::value({});
    std::vector<note::ClickLinkParams> asked;
};

class FakeLoadDefaultLang : public note::LoadDefaultLangUseCase {
public:
    QCoro::Task<bool> call(QString folder) override {
        folders.push_back(folder);
        if (fail) throw IwError(QStringLiteral("resources unreadable"));
        // Set only on success. The language list is then asked with this folder, so "/ms/install"
        // arrives there as "/ms/install/conf".
        if (loads) note::Global::setMyscriptConfDir(folder + QStringLiteral("/conf"));
        co_return loads;
    }
    bool loads = true;
    bool fail = false;
    QStringList folders;
};

class FakeLangList : public note::GetLangListUseCase {
public:
    QCoro::Task<QList<note::LangEntity>> call(note::GetLangListParams params) override {
        confDirs.push_back(params.confDir);
        const QList<note::LangEntity> answer = languages;  // likewise
        co_return answer;
    }
    QList<note::LangEntity> languages;
    QStringList confDirs;
};

class CountingCatalog : public CatalogCleanUp {
public:
    void clear() override { ++clears; }
    int clears = 0;
};

// Stands in for the database: no upgraded note is found, and the final page of a note is dropped.
class NoDatabase : public note::DBRepository {
public:
    QCoro::Task<std::optional<note::UpgradedNoteEntity>> getUpgradedNoteBypath(QString) override { co_return std::nullopt; }
    QCoro::Task<> saveFinalNotePage(QString, int) override { co_return; }
};

class NoteWindowFixture : public note::test_open::NoteOpenTest {
protected:
    void SetUp() override {
        // The base comes first because it makes the repository that the controllers below are
        // given.
        NoteOpenTest::SetUp();
        note::LoadingOverlayExt::reset();
        note = makeNoteController();
        pageShow = DependencyRegistry::instance().put(
            std::make_shared<NotePageShowController>(repository, std::make_shared<NoDatabase>(), neighbours()));
        DependencyRegistry::instance().put(std::make_shared<NoteBarController>(repository, pageShow));
        // Closing and going back are only recorded, so a test can check them without a real host
        // window.
        noteWindowHost().closeWindow = [this](int id) { closed.push_back(id); };
        noteWindowHost().back = [this] { ++backs; };
    }
    void TearDown() override {
        // The page goes while the controllers it works with are still registered. It is null if
        // the test showed none, which delete allows.
        delete page;
        auto& registry = DependencyRegistry::instance();
        registry.remove<NoteBarController>();
        registry.remove<NotePageShowController>();
        registry.remove<NoteController>();
        registry.remove<SelectLangController>({}, RemoveMode::force);
        registry.remove<SelectLangState>({}, RemoveMode::force);
        // The base drains too, but by then the states are gone; preloads still waiting have to run
        // while these are in place.
        drain();
        registry.remove<NoteState>({}, RemoveMode::force);
        registry.remove<CurrentPageState>({}, RemoveMode::force);
        registry.remove<NoteWindowState>({}, RemoveMode::force);
        note::LoadingOverlayExt::reset();
        NoteOpenTest::TearDown();
    }

    NoteNeighbours neighbours() const {
        // Every controller gets the same fakes, so their records run on from one controller to the
        // next until a test clears them.
        return {.pageLinks = pageLinks, .clickLink = clickLink, .loadDefaultLang = loadDefaultLang,
                .langList = langList, .catalog = catalog};
    }
    // A controller for a fresh route, in place of the one before.
    std::shared_ptr<NoteController> makeNoteController() {
        auto& registry = DependencyRegistry::instance();
        // Only the controller is replaced. The states stay registered, and the new one starts with
        // what the last note left in them.
        registry.remove<NoteController>();
        return registry.put(std::make_shared<NoteController>(repository, neighbours()));
    }

    // A note of that many pages (page ids "P1" ...), under the test's folder.
    QString writeNote(const QString& name, int pages) {
        const QString file = path(name.toStdString());
        test::PagedNotePlan plan;
        plan.pages.resize(pages);
        test::buildPagedNote(plan).file.writeFile(file.toStdString());
        return file;
    }
    // The main page of the route, laid out at 1000 x 1048 (a 1000 x 1000 page view); the open
    // it starts runs on.
    void show(const QString& route) {
        // At most one page exists at a time; its dialogs go with it.
        delete page;
        page = static_cast<WindowsNoteMainPage*>(buildNoteMainPage(routing::parseRoute(route)));
        page->resize(1000, 1048);
        page->show();
    }
    // Shows the route and waits until the note is open.
    void open(const QString& route) {
        show(route);
        // A refused open leaves notePath empty, so this would wait out its bound and fail: use
        // show() for an open that is meant to fail. After an earlier open, the path has to be
        // cleared first for the wait to mean the new note.
        waitUntil([this] { return !note->noteState()->notePath.isEmpty() && !ui::LoadingIndicator::instance().isShowing(); });
        drain();
    }
    template <class Done>
    void waitUntil(Done done) {
        // Real time, which the fake clock does not move, so a condition that is not met still ends
        // the wait after 30 seconds.
        const QDeadlineTimer bound(std::chrono::seconds(30));
        while (!done() && !bound.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // This ends only waitUntil(); the calling test runs on, and must assert again before it
        // relies on the condition. done() is called once more here, so it must bear repeating.
        ASSERT_TRUE(done());
    }
    void settle() {
        // Gives resumed coroutines some turns of the event loop before drain() moves the clock on
        // by the preload delay.
        for (int i = 0; i < 20; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        drain();
    }
    void mouse(QEvent::Type type, QPointF at, Qt::MouseButtons held) {
        // held names the buttons down after the event: the left one for a press or a drag, none
        // for a release.
        QMouseEvent event(type, at, page->pageView()->mapToGlobal(at), Qt::LeftButton, held, {});
        QCoreApplication::sendEvent(page->pageView(), &event);
    }

    std::shared_ptr<FakePageLinks> pageLinks = std::make_shared<FakePageLinks>();
    std::shared_ptr<FakeClickLink> clickLink = std::make_shared<FakeClickLink>();
    std::shared_ptr<FakeLoadDefaultLang> loadDefaultLang = std::make_shared<FakeLoadDefaultLang>();
    std::shared_ptr<FakeLangList> langList = std::make_shared<FakeLangList>();
    std::shared_ptr<CountingCatalog> catalog = std::make_shared<CountingCatalog>();
    std::shared_ptr<NoteController> note;
    std::shared_ptr<NotePageShowController> pageShow;
    // Owned by the fixture and deleted in show() and TearDown(), so a test must not keep the
    // pointer across a show().
    WindowsNoteMainPage* page = nullptr;
    std::vector<int> closed;
    int backs = 0;
};

}  // namespace iw::plugin_note::test_window
