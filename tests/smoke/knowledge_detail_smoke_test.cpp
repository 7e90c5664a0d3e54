// The real program's knowledge detail and search as a user meets them, signed out on a private X
// server, over an app database the store filled before the start: the entry's tile opened in the
// side panel (393 px at the right over the dimmed tab), a comment typed and saved when the
// fields are left, the panel closed with the lock off; then the search finds the entry with its
// match in bold.

#include "home_window_smoke.h"
#include "knowledge_seed.h"
#include "lib_base/app_config.h"
#include "test_support/sqlcipher_lines.h"
#include "test_support/wait_until.h"

#include <gtest/gtest.h>

namespace iw::test {
namespace {

using namespace std::chrono_literals;

constexpr auto kShowBound = 20s;
// The home window: the 48-px rail, then the knowledge tab's 210-px base column.
constexpr int kRail = 48;
constexpr int kColumn = 210;
constexpr int kPanelWidth = 393;

class KnowledgeDetailSmoke : public HomeWindowSmoke {
protected:
    KnowledgeDetailSmoke() { grabPrefix = QStringLiteral("knowledge_detail"); }
    void doubleClickAt(int x, int y) {
        xdotool(display->display(), {"mousemove", "--sync", QString::number(place.x + x), QString::number(place.y + y)});
        xdotool(display->display(), {"click", "--repeat", "2", "--delay", "80", "1"});
        pause();
    }
    QStringList stored(const QString& sql) {
        return sqlcipherLines(appSupport(data) + QStringLiteral("/default/en_inkwarden.db"), AppConfig::text("database.passphrase").toUtf8(), sql);
    }
};

TEST_F(KnowledgeDetailSmoke, AnEntryOpenedCommentedClosedAndFoundAsAUserDoesIt) {
    if (!XDisplay::available()) GTEST_SKIP() << "Xvfb is not installed";
    markWelcomeSeen(data);
    seedKnowledgeBase(data, QStringLiteral("Reading"), QStringLiteral("First excerpt"));
    startProgramWindow();
    const int right = place.width;

    // The rail's third button, the seeded base (the row under the default base), its tile.
    clickAt(kRail / 2, 12 + 2 * 48 + 21);
    clickAt(kRail + kColumn / 2, 136);
    const QPoint tile(kRail + kColumn + 8 + 16 + 100, 130);
    const int panelLeft = right - kPanelWidth;
    // Left of the panel and clear of its shadow, the list area under the 50 % barrier.
    const QPoint area(panelLeft - 40, 700);
    QImage before;
    ASSERT_TRUE(waitUntil([&] {
        before = grab(QStringLiteral("smoke_base"));
        return pixel(before, tile.x(), tile.y()) != pixel(before, area.x(), area.y());
    }, kShowBound)) << "the seeded entry's tile";
    // A double click the loaded program took as two single ones is given again.
    QImage shown;
    ASSERT_TRUE(waitUntil([&] {
        doubleClickAt(tile.x(), tile.y());
        return waitUntil([&] {
            shown = grab(QStringLiteral("smoke_panel"));
            return pixel(shown, area.x(), area.y()) != pixel(before, area.x(), area.y());
        }, 5s);
    }, kShowBound)) << "the panel";
    const QColor lit = pixel(before, area.x(), area.y());
    const QColor dimmed = pixel(shown, area.x(), area.y());
    EXPECT_GT(lit.lightness(), 235) << "a near-white area";
    EXPECT_NEAR(dimmed.red(), lit.red() / 2, 3);
    EXPECT_NEAR(dimmed.green(), lit.green() / 2, 3);
    EXPECT_NEAR(dimmed.blue(), lit.blue() / 2, 3);
    EXPECT_GT(pixel(shown, panelLeft + 3, 700).lightness(), 200) << "the panel, 393 px at the right";
    EXPECT_LT(pixel(shown, panelLeft - 12, 700).lightness(), 200) << "dimmed left of it";

    // The comment field, "hello", then a click on the last-update line outside both fields.
    clickAt(panelLeft + 180, 350);
    type(QStringLiteral("hello"));
    clickAt(panelLeft + 300, 161);
    EXPECT_TRUE(waitUntil([&] { return stored(QStringLiteral("SELECT comment_str FROM knowledge;")) == QStringList{QStringLiteral("hello")}; }, kShowBound))
        << stored(QStringLiteral("SELECT comment_str FROM knowledge;")).join(u'|').toStdString();
    grab(QStringLiteral("smoke_commented"));
    // The panel's back button.
    clickAt(panelLeft + 23, 28);
    EXPECT_TRUE(waitUntil([&] {
        shown = grab(QStringLiteral("smoke_closed"));
        return pixel(shown, area.x(), area.y()) == lit;
    }, kShowBound)) << "the panel closed";

    // The tab's search button, the key, Enter: one result, the entry.
    clickAt(right - 88, 31);
    type(QStringLiteral("First"));
    key(QStringLiteral("Return"));
    const QColor background = pixel(grab(QStringLiteral("smoke_search_page")), right / 2, 600);
    EXPECT_TRUE(waitUntil([&] {
        shown = grab(QStringLiteral("smoke_search"));
        return pixel(shown, right / 2, 164) != background;
    }, kShowBound)) << "a result tile";
    EXPECT_EQ(pixel(shown, right / 2, 236), background) << "one result only";
    // "First" is drawn bold: its share of dark pixels is well above that of " excerpt" after it.
    const auto inkShare = [&](int left, int width) {
        int dark = 0;
        for (int y = 140; y < 160; ++y)
            for (int x = left; x < left + width; ++x) dark += pixel(shown, x, y).lightness() < 100;
        return dark / double(width * 20);
    };
    EXPECT_GT(inkShare(28, 34), 1.5 * inkShare(70, 48)) << inkShare(28, 34) << " " << inkShare(70, 48);

    stopProgram();
    EXPECT_EQ(stored(QStringLiteral("SELECT content, comment_str, sync_lock FROM knowledge;")), QStringList{QStringLiteral("First excerpt|hello|0")});
}

}  // namespace
}  // namespace iw::test
