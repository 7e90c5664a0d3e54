// The recycle bin page over the fake cloud: the newest page of entries, restoring and deleting
// the ticked ones, the rows of unnamed entries, and a refused restore.

#include "assistant/ui/page/recycle_bin/recycle_bin_logic.h"
#include "assistant/ui/page/recycle_bin/recycle_bin_page.h"
#include "assistant/ui/pull_to_refresh_list/pull_to_refresh_list.h"
#include "cloud_fixture.h"
#include "page_fixture.h"
#include "test_support/qt_printers.h"
#include "test_support/wait_until.h"

#include <QCheckBox>
#include <QPushButton>
#include <QSignalSpy>

namespace iw::assistant::test {
namespace {

using iw::test::RecordedRequest;
using iw::test::waitUntil;

class RecycleBinPageTest : public CloudTest {
public:
    void SetUp() override {
        CloudTest::SetUp();
        signIn();
    }

    // Files "f<i>.pdf", the higher i the newer; their ids in that order.
    std::vector<std::string> recycleFiles(int count) {
        return cloud.withModel([&](CloudModel& model) {
            std::vector<std::string> ids;
            for (int i = 0; i < count; ++i) {
                DriveEntry& entry = model.addEntry("0", "f" + std::to_string(i) + ".pdf", false, "x");
                ids.push_back(entry.id);
                model.recycle(entry.id);
                // recycle() has put the entry at the back of recycleBin. Its time is overwritten
                // to fix the order: with a count of 25, f24 gets baseTime + 24000 and is the
                // newest, while f0 gets baseTime itself.
                model.recycleBin.back().updateTime = model.baseTime + i * 1000;
            }
            return ids;
        });
    }

    // Covers everything since the cloud started, so tests that look for a reload compare totals:
    // one list query is the first load, two mean that the list was loaded again.
    std::vector<RecordedRequest> requestsTo(const std::string& path) const {
        std::vector<RecordedRequest> found;
        for (const RecordedRequest& request : cloud.requests())
            if (request.path == path) found.push_back(request);
        return found;
    }

    // Returns once the first load, which the page starts by itself, has completed. The spy is
    // attached after the constructor, so the load has to finish later, from the event loop. The
    // checks are EXPECT because ASSERT can't be used in a function that returns a value.
    std::unique_ptr<RecycleBinPage> openPage(std::size_t expectedRows) {
        auto page = std::make_unique<RecycleBinPage>();
        page->resize(393, 720);
        QSignalSpy loaded(&page->logic().refreshController(), &RefreshController::completed);
        EXPECT_TRUE(waitUntil([&] { return !loaded.isEmpty(); }));
        EXPECT_EQ(page->logic().entries().size(), expectedRows);
        return page;
    }

    bool inDrive(const std::string& id) {
        return cloud.withModel([&](CloudModel& model) { return model.entryById(id) != nullptr; });
    }
};

TEST_F(RecycleBinPageTest, ShowsTheTwentyNewestAndRestoresTheTickedOnesInListOrder) {
    // Five more than one page of 20 holds, so f4 to f0 stay off the list and f5 is its last row.
    const std::vector<std::string> ids = recycleFiles(25);
    auto page = openPage(20);
    const auto queries = requestsTo("/api/file/recycle/list/query");
    ASSERT_EQ(queries.size(), 1u);
    EXPECT_EQ(Json::parse(queries[0].body),
              Json::parse(R"({"directoryId":null,"order":"time","pageNo":1,"pageSize":20,"sequence":"desc"})"));
    ASSERT_EQ(page->titles().size(), 20);
    // "f24.pdf" is split: the name goes to the title, the extension in capitals to the subtitle.
    EXPECT_EQ(page->titles().front(), QStringLiteral("f24"));
    EXPECT_EQ(page->titles().back(), QStringLiteral("f5"));
    EXPECT_EQ(page->subtitles().front(), QStringLiteral("PDF"));
    // The page isn't shown yet, so isVisible() would be false in any case; isVisibleTo() tells
    // whether the bar itself is hidden.
    EXPECT_FALSE(page->editBar()->isVisibleTo(page.get()));

    page->editButton()->click();
    EXPECT_EQ(page->editButton()->text(), QStringLiteral("Cancel"));
    // Ticked from the lower row up: the request below must still name ids[24] before ids[23], the
    // order of the list.
    page->tickBoxes()[1]->click();
    page->tickBoxes()[0]->click();
    page->show();
    saveScreenshot(*page, QStringLiteral("recycle_bin.png"));
    page->recoverButton()->click();
    // The list may be empty during the reload, so isEmpty() guards front(). f22 on top means that
    // f24 and f23 are gone and the reload is through.
    ASSERT_TRUE(waitUntil([&] { return !page->titles().isEmpty() && page->titles().front() == QStringLiteral("f22"); }));
    const auto reverts = requestsTo("/api/file/recycle/revert");
    ASSERT_EQ(reverts.size(), 1u);
    EXPECT_EQ(Json::parse(reverts[0].body), (Json{{"idList", {ids[24], ids[23]}}}));
    EXPECT_EQ(lastToastText(), QStringLiteral("RecoverSuccessful"));
    EXPECT_TRUE(page->logic().editMode());
    for (const QCheckBox* box : page->tickBoxes()) EXPECT_FALSE(box->isChecked());
    EXPECT_TRUE(inDrive(ids[24]));
    EXPECT_TRUE(inDrive(ids[23]));
    EXPECT_EQ(requestsTo("/api/file/recycle/list/query").size(), 2u);
}

TEST_F(RecycleBinPageTest, TicksSurviveLeavingEditModeAndDeleteForeverTakesThemWithTheNewOnes) {
    const std::vector<std::string> ids = recycleFiles(3);
    auto page = openPage(3);
    page->editButton()->click();
    // The rows read f2, f1, f0, so row 0 is ids[2], and row 2, ticked later, is ids[0].
    page->tickBoxes()[0]->click();
    page->editButton()->click();
    EXPECT_EQ(page->tickBoxes()[0], nullptr) << "no boxes outside edit mode";
    page->editButton()->click();
    EXPECT_TRUE(page->tickBoxes()[0]->isChecked());
    page->tickBoxes()[2]->click();
    page->deleteButton()->click();
    ASSERT_TRUE(waitUntil([&] { return page->logic().entries().size() == 1; }));
    const auto deletes = requestsTo("/api/file/recycle/delete");
    ASSERT_EQ(deletes.size(), 1u);
    EXPECT_EQ(Json::parse(deletes[0].body), (Json{{"idList", {ids[2], ids[0]}}}));
    EXPECT_EQ(lastToastText(), QStringLiteral("DeleteForeverSuccessful"));
    EXPECT_EQ(page->titles(), QStringList{QStringLiteral("f1")});
}

TEST_F(RecycleBinPageTest, AnEntryWithoutANameReadsUnknownWithoutSubtitle) {
    cloud.withModel([](CloudModel& model) {
        model.recycle(model.addEntry("0", "", false, "x").id);
        model.recycle(model.addEntry("0", "Notes", true).id);
    });
    auto page = openPage(2);
    // Checked with contains() since the test sets no times, and so no order, for the two entries.
    EXPECT_TRUE(page->titles().contains(QStringLiteral("unknown")));
    EXPECT_TRUE(page->titles().contains(QStringLiteral("Notes")));
    EXPECT_EQ(page->subtitles(), (QStringList{QString(), QString()}));
}

TEST_F(RecycleBinPageTest, AnEmptyBinSendsNothingFromTheEditBar) {
    auto page = openPage(0);
    page->editButton()->click();
    page->recoverButton()->click();
    page->deleteButton()->click();
    // Gives work queued by the clicks a chance to send something before its absence is checked.
    QCoreApplication::processEvents();
    EXPECT_TRUE(requestsTo("/api/file/recycle/revert").empty());
    EXPECT_TRUE(requestsTo("/api/file/recycle/delete").empty());
}

TEST_F(RecycleBinPageTest, ARefusedRestoreKeepsTheListAndTheTicks) {
    recycleFiles(2);
    auto page = openPage(2);
    cloud.setFault("POST", "file/recycle/revert", Fault{.body = R"({"success":false,"errorCode":"E0501","errorMsg":"no"})"});
    page->editButton()->click();
    page->tickBoxes()[1]->click();
    page->recoverButton()->click();
    // The request reaches the cloud before the page has the answer, so its count alone would end
    // the wait too early; the toast shows that the refusal was handled.
    ASSERT_TRUE(waitUntil([&] { return requestsTo("/api/file/recycle/revert").size() == 1 && !lastToastText().isEmpty(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(requestsTo("/api/file/recycle/list/query").size(), 1u) << "not reloaded";
    EXPECT_EQ(page->titles().size(), 2);
    EXPECT_TRUE(page->tickBoxes()[1]->isChecked());
    EXPECT_TRUE(page->logic().entries()[1].selected);
}

TEST_F(RecycleBinPageTest, APullBeyondTheMarkReloadsAndSpringsBack) {
    recycleFiles(1);
    auto page = openPage(1);
    page->show();
    QWidget* viewport = page->list()->viewport();
    // sendEvent() delivers at once, so the handlers have run when send() returns. `buttons` is the
    // state after the event, hence NoButton for the release.
    const auto send = [&](QEvent::Type type, int y, Qt::MouseButtons buttons) {
        QMouseEvent event(type, QPointF(50, y), viewport->mapToGlobal(QPointF(50, y)), Qt::LeftButton, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &event);
    };
    send(QEvent::MouseButtonPress, 10, Qt::LeftButton);
    send(QEvent::MouseMove, 10 + 3 * PullToRefreshList::kTriggerDistance, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, 10 + 3 * PullToRefreshList::kTriggerDistance, Qt::NoButton);
    // Checked before the event loop runs again, so the release itself must start the refresh.
    EXPECT_TRUE(page->list()->isRefreshing());
    ASSERT_TRUE(waitUntil([&] { return requestsTo("/api/file/recycle/list/query").size() == 2; }));
    // The list may still be springing back when the refresh ends, so both are waited for.
    EXPECT_TRUE(waitUntil([&] { return !page->list()->isRefreshing() && page->list()->pullOffset() == 0; }));
}

}  // namespace
}  // namespace iw::assistant::test
