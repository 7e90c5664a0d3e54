/*
 * Opens the detail route for an entry that does not exist and follows the panel from the route
 * table to its closing. The route builds the page, the page's logic reads the store in the
 * background, and the panel slides in meanwhile, so the checks are split into those made at once
 * and those waited for. Closing goes through the installed page navigation, which the test
 * replaces to see which clicks ask for it.
 */
#include "knowledge_base/knowledge_routes.h"
#include "knowledge_base/module/knowledge_detail/knowledge_detail_logic.h"
#include "knowledge_base/module/knowledge_detail/knowledge_detail_page.h"
#include "knowledge_base/module/knowledge_detail/knowledge_detail_panel.h"

#include "lib_base/routing/page_navigation.h"
#include "lib_base/translation.h"
#include "test_support/wait_until.h"

#include "knowledge_screens_fixture.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QToolButton>
#include <QMouseEvent>
#include <gtest/gtest.h>

#include <memory>

namespace iw::knowledge_base::test {
namespace {

// The panel's page reads the store.
class DetailPanel : public KnowledgeScreensTest {
protected:
    void SetUp() override {
        KnowledgeScreensTest::SetUp();
        DatabaseRepo::instance().init();
    }
};

TEST_F(DetailPanel, SlidesInAtTheRightEdgeOverTheBarrierAndTheBarrierCloses) {
    const routing::RouteTable pages = knowledgePages();
    // No entry 7 is stored, so the page has to end in its deleted state.
    const routing::RouteEntry* route = routing::findRoute(pages, QStringLiteral("/detailDialog?initId=7"));
    ASSERT_NE(route, nullptr);
    EXPECT_FALSE(route->opaque) << "the page below shows through the barrier";
    QWidget window;
    window.resize(1200, 800);
    // A page below, so that the barrier shows.
    auto* below = new QWidget(&window);
    below->setStyleSheet(QStringLiteral("background: #3a7bd5;"));
    below->setGeometry(window.rect());
    QWidget* page = route->page(routing::parseRoute(QStringLiteral("/detailDialog?initId=7")));
    auto* panel = qobject_cast<KnowledgeDetailPanel*>(page);
    ASSERT_NE(panel, nullptr);
    // The window takes ownership and deletes the panel with itself. Reparenting hides a widget, so
    // it has to come before the window is shown.
    panel->setParent(&window);
    panel->setGeometry(window.rect());
    window.show();
    auto* detail = panel->findChild<KnowledgeDetailPage*>();
    ASSERT_NE(detail, nullptr);
    // Checked before any event loop runs again, while the read cannot have delivered its answer to
    // the page.
    EXPECT_EQ(detail->bodyMessage()->text(), iw::tr(QStringLiteral("digest_knowledge_not_exist"))) << "while the first read runs";
    EXPECT_TRUE(iw::test::waitUntil([&] { return detail->logic()->isDeleted.value(); })) << "no entry 7";
    EXPECT_EQ(detail->bodyMessage()->text(), iw::tr(QStringLiteral("digest_modify_hint_deleted")));
    EXPECT_FALSE(detail->moreButton()->isVisibleTo(panel)) << "no menu without an entry";
    // The slide is animated, so the final place is awaited: the window's width of 1200 less the
    // panel's.
    EXPECT_TRUE(iw::test::waitUntil([&] { return panel->panel()->x() == 1200 - KnowledgeDetailPanel::kPanelWidth; }));
    EXPECT_EQ(panel->panel()->width(), KnowledgeDetailPanel::kPanelWidth);
    EXPECT_EQ(panel->panel()->height(), 800);
    // The folder is relative to the working directory, and saving fails if it does not exist.
    QDir().mkpath(QStringLiteral("screenshots"));
    EXPECT_TRUE(window.grab().save(QStringLiteral("screenshots/knowledge_detail_panel.png")));

    QList<QVariant> closed;
    // Counts only requests to close this panel and keeps the result handed over with each.
    routing::installPageNavigation({.push = {}, .close = [&](QWidget* shown, const QVariant& result) {
                                        if (shown == panel) closed << result;
                                    }});
    const QPointF barrier(100, 100);
    QMouseEvent press(QEvent::MouseButtonPress, barrier, barrier, Qt::LeftButton, Qt::LeftButton, {});
    // Sent straight to the outer widget, so the position alone tells barrier from panel: x 100
    // lies left of the panel, x 1100 on it.
    QApplication::sendEvent(panel, &press);
    const QPointF inside(1100, 100);
    QMouseEvent onPanel(QEvent::MouseButtonPress, inside, inside, Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(panel, &onPanel);
    EXPECT_EQ(closed, QList<QVariant>{QVariant()}) << "only the barrier closes, with no result";
    // The installed lambda refers to locals of this test, so it must be replaced before they go.
    routing::installPageNavigation({});
}

}  // namespace
}  // namespace iw::knowledge_base::test
