// The assistant's cloud file search over the fake cloud on the fake clock: the one-second wait,
// the history of ten terms in the sign-in store, and the results and hint as the field changes.

#include "assistant/ui/page/search/search_logic.h"
#include "assistant/ui/page/search/search_page.h"
#include "cloud_fixture.h"
#include "page_fixture.h"
#include "test_support/qt_printers.h"
#include "test_support/fake_clock.h"
#include "test_support/wait_until.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace std::chrono_literals;

namespace iw::assistant::test {
namespace {

using iw::test::RecordedRequest;
using iw::test::waitUntil;

// Opens the search page on the fake cloud, submits terms through its field and compares the
// widgets, the recorded requests and the stored history. SetUp signs in and seeds one file and one
// folder, which the searches here both find. A submitted term waits on the fake clock, so a test
// moves that clock by hand and then waits in the real event loop for the answer. The history lives
// in the sign-in store behind `auth`, which is why a second page opened in the same test can read
// it.
class SearchPageTest : public CloudTest {
public:
    void SetUp() override {
        CloudTest::SetUp();
        // Installed before a page exists, so the page's one-second wait runs on this clock and not
        // on real time.
        clock.install();
        signIn();
        cloud.withModel([](CloudModel& model) {
            model.addEntry("0", "report.pdf", false, "x");
            model.addEntry("0", "Reports", true);
        });
    }
    void TearDown() override {
        // The clock is a member and is destroyed after TearDown, so it has to be out of use before
        // then.
        setClock(nullptr);
        CloudTest::TearDown();
    }

    std::vector<RecordedRequest> searches() const {
        std::vector<RecordedRequest> found;
        for (const RecordedRequest& request : cloud.requests())
            if (request.path == "/api/file/list/search") found.push_back(request);
        return found;
    }

    std::unique_ptr<SearchPage> openPage() {
        auto page = std::make_unique<SearchPage>();
        page->resize(393, 720);
        QCoreApplication::processEvents();  // onReady reads the history
        return page;
    }

    void submit(SearchPage& page, const QString& text) {
        // setText alone does not send returnPressed. The page therefore sees the text change first
        // and the return second, in the order of real typing.
        page.field()->setText(text);
        emit page.field()->returnPressed();
    }

    iw::test::FakeClock clock;
};

TEST_F(SearchPageTest, AnEmptyTermIsSearchedAfterOneSecondAndNotRemembered) {
    auto page = openPage();
    submit(*page, QString());
    // One millisecond short of the wait: at 999 ms nothing may be sent, even after the events have
    // run, and the next 1 ms makes the full 1000.
    clock.advance(999ms);
    QCoreApplication::processEvents();
    EXPECT_TRUE(searches().empty());
    clock.advance(1ms);
    ASSERT_TRUE(cloud.waitForRequests(1));
    ASSERT_EQ(searches().size(), 1u);
    // Both sides are parsed, so the order of the keys in the body does not matter.
    EXPECT_EQ(Json::parse(searches()[0].body),
              Json::parse(R"({"fileName":"","order":"time","pageNo":1,"pageSize":20,"sequence":"asc"})"));
    ASSERT_TRUE(waitUntil([&] { return page->resultTitles().size() == 2; }));
    // The empty term was searched but left no trace: the history is empty and the store holds no
    // value at all, not an empty list.
    EXPECT_TRUE(page->logic().history().isEmpty());
    EXPECT_EQ(auth->userSearch(), std::nullopt);
}

TEST_F(SearchPageTest, TheHistoryKeepsTheLastTenTermsAndRepeats) {
    auto page = openPage();
    for (int i = 1; i <= 11; ++i) page->logic().saveSearchHistory(QStringLiteral("t%1").arg(i));
    // The twelfth save. Of t1 to t11 and a second t11 the last ten stay: t3 to t11 are nine, and
    // the repeat is the tenth. A repeated term is appended, not moved or merged.
    page->logic().saveSearchHistory(QStringLiteral("t11"));
    QStringList expected;
    for (int i = 3; i <= 11; ++i) expected << QStringLiteral("t%1").arg(i);
    expected << QStringLiteral("t11");
    EXPECT_EQ(page->logic().history(), expected);
    EXPECT_EQ(auth->userSearch(), expected);
    EXPECT_EQ(page->historyButtons().size(), 10);
    page->show();
    QCoreApplication::processEvents();  // the layout takes the new terms
    saveScreenshot(*page, QStringLiteral("search_history.png"));

    auto again = openPage();
    EXPECT_EQ(again->logic().history(), expected) << "a new page reads the stored terms";
}

TEST_F(SearchPageTest, TypingEmptiesTheResultsAndAnEmptyFieldShowsTheHistory) {
    auto page = openPage();
    submit(*page, QStringLiteral("report"));
    // The history hides on the submit itself, before the clock has moved and any request is out.
    EXPECT_FALSE(page->historyBlock()->isVisibleTo(page.get()));
    clock.advance(1s);
    ASSERT_TRUE(waitUntil([&] { return page->resultTitles().size() == 2; }));
    // One more character makes the shown results stale, so they go at once, without the wait.
    page->field()->setText(QStringLiteral("reportx"));
    EXPECT_TRUE(page->resultTitles().isEmpty());
    page->field()->clear();
    EXPECT_TRUE(page->historyBlock()->isVisibleTo(page.get()));
    // Only submitted terms are kept: "reportx" was typed but never submitted.
    EXPECT_EQ(page->logic().history(), QStringList{QStringLiteral("report")});

    // A history term searches itself again and hides the history until the answer.
    page->historyButtons()[0]->click();
    EXPECT_EQ(page->field()->text(), QStringLiteral("report"));
    EXPECT_FALSE(page->historyBlock()->isVisibleTo(page.get()));
    clock.advance(1s);
    ASSERT_TRUE(waitUntil([&] { return page->resultTitles().size() == 2; }));
    // The click saves the term again, so it now stands twice.
    EXPECT_EQ(page->logic().history(), (QStringList{QStringLiteral("report"), QStringLiteral("report")}));
}

TEST_F(SearchPageTest, ClearingTheHistoryRemovesItFromTheStore) {
    auto page = openPage();
    page->logic().saveSearchHistory(QStringLiteral("a"));
    page->clearHistoryButton()->click();
    EXPECT_TRUE(page->logic().history().isEmpty());
    // Clearing takes the key out of the store, so reading it gives nullopt as for a user who never
    // searched.
    EXPECT_EQ(auth->userSearch(), std::nullopt);
    EXPECT_FALSE(auth->userBox().snapshot().contains("searchHistory"));
    auto again = openPage();
    EXPECT_TRUE(again->logic().history().isEmpty());
}

TEST_F(SearchPageTest, AFailedRequestShowsNoResults) {
    cloud.setFault("POST", "file/list/search", Fault{.status = 500});
    auto page = openPage();
    submit(*page, QStringLiteral("report"));
    clock.advance(1s);
    // The result list is empty before and after the failure, so the hint is the sign that the
    // answer has arrived.
    ASSERT_TRUE(waitUntil([&] { return !page->hintLabel()->text().isEmpty(); }));
    EXPECT_EQ(page->hintLabel()->text(), QStringLiteral("No results"));
    EXPECT_TRUE(page->resultTitles().isEmpty());
}

}  // namespace
}  // namespace iw::assistant::test
