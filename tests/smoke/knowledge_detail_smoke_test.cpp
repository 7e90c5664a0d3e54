// The real program's knowledge detail, search, export and import as a user meets them, signed
// out on a private X server, over an app database the store filled before the start: the entry's
// tile opened in the side panel (393 px at the right over the dimmed tab), a comment typed and
// saved when the fields are left, the panel closed with the lock off; the search finds the entry
// with its match in bold; the panel's menu exports it to a PDF through the folder picker; the
// base column's import row reads an exchange text file of the older form into a new base, which
// the list selects.

#include "home_window_smoke.h"
#include "knowledge_seed.h"
#include "lib_base/app_config.h"
#include "probed_dialog.h"
#include "test_support/sqlcipher_lines.h"
#include "test_support/wait_until.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace iw::test {
namespace {

using namespace std::chrono_literals;

constexpr int kPanelWidth = 393;
// The search page's title bar, with its back button at the left.
constexpr int kTitleBar = 56;

class KnowledgeDetailSmoke : public HomeWindowSmoke {
protected:
    KnowledgeDetailSmoke() { grabPrefix = QStringLiteral("knowledge_detail"); }
    void doubleClickAt(int x, int y) {
        xdotool(display->display(), {"mousemove", "--sync", QString::number(place.x + x), QString::number(place.y + y)});
        xdotool(display->display(), {"click", "--repeat", "2", "--delay", "80", "1"});
        pause();
    }
    QStringList stored(const QString& sql) {
        return test::sqlcipherLines(appSupport(data) + QStringLiteral("/default/en_inkwarden.db"), AppConfig::text("database.passphrase").toUtf8(), sql);
    }
    // The tile double clicked until the panel dims the area left of it; a double click the
    // loaded program took as two single ones is given again.
    QImage openPanel(const QPoint& tile, const QPoint& area, const QImage& before) {
        QImage shown;
        EXPECT_TRUE(waitUntil([&] {
            doubleClickAt(tile.x(), tile.y());
            return waitUntil([&] {
                shown = grab(QStringLiteral("smoke_panel"));
                return pixel(shown, area.x(), area.y()) != pixel(before, area.x(), area.y());
            }, 5s);
        }, kShowBound)) << "the panel";
        return shown;
    }
    // A path typed into the folder or file picker that shows beside the known dialogs; the
    // picker's window.
    QString pickInDialog(const QString& path, const QString& name, const QStringList& known = {}) {
        const std::optional<Dialog> picker = dialogShown(name, known);
        if (!picker) return {};
        xdotool(display->display(), {"windowfocus", "--sync", picker->id});
        pause();
        type(path);
        grab(name);
        key(QStringLiteral("Return"));
        return picker->id;
    }
    QTemporaryDir files;
};

// A tool's standard output, with its exit code; a test failure when it does not run.
QString toolOutput(const QString& tool, const QStringList& arguments, int* exitCode) {
    QProcess run;
    run.start(tool, arguments);
    EXPECT_TRUE(run.waitForFinished(30000)) << tool.toStdString();
    *exitCode = run.exitCode();
    return QString::fromUtf8(run.readAllStandardOutput() + run.readAllStandardError());
}

TEST_F(KnowledgeDetailSmoke, AnEntryOpenedCommentedFoundExportedAndABaseImportedAsAUserDoesIt) {
    if (!XDisplay::available()) GTEST_SKIP() << "Xvfb is not installed";
    for (const char* tool : {"qpdf", "mutool"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) GTEST_SKIP() << tool << " is not installed";
    ASSERT_TRUE(files.isValid());
    markWelcomeSeen(data);
    seedKnowledgeBase(data, QStringLiteral("Reading"), QStringLiteral("First excerpt"));
    probeFolder = state.path() + QStringLiteral("/probe");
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
    QImage shown = openPanel(tile, area, before);
    ASSERT_NE(pixel(shown, area.x(), area.y()), pixel(before, area.x(), area.y()));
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

    // The search page's back button; the tile again, its panel's more menu, the export item.
    clickAt(22, kTitleBar / 2);
    ASSERT_TRUE(waitUntil([&] {
        shown = grab(QStringLiteral("smoke_tab_again"));
        return pixel(shown, area.x(), area.y()) == lit && pixel(shown, tile.x(), tile.y()) != lit;
    }, kShowBound)) << "the tab with the tile";
    openPanel(tile, area, before);
    clickAt(right - 28, 28);
    grab(QStringLiteral("smoke_more_menu"));
    clickAt(right - 100, 40);
    // The export dialog with PDF chosen: its OK button, then the folder typed into the picker.
    const std::optional<Dialog> exporting = dialogShown(QStringLiteral("the export dialog"));
    ASSERT_TRUE(exporting);
    grab(QStringLiteral("smoke_export_dialog"));
    click(display->display(), exporting->place.x + exporting->place.width - 107, exporting->place.y + exporting->place.height - 43);
    const QString folder = files.path() + QStringLiteral("/exported");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString picker = pickInDialog(folder, QStringLiteral("smoke_export_picker"), {exporting->id});
    ASSERT_FALSE(picker.isEmpty());
    // The message naming the written file follows the export dialog; Escape closes it.
    const QString pdf = folder + QStringLiteral("/Reading.pdf");
    const std::optional<Dialog> done = dialogShown(QStringLiteral("the export's message"), {exporting->id, picker});
    ASSERT_TRUE(done);
    grab(QStringLiteral("smoke_exported"));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("Reading.pdf")}) << "named after the entry's base";
    int code = 0;
    const QString check = toolOutput(QStringLiteral("qpdf"), {"--check", pdf}, &code);
    EXPECT_EQ(code, 0) << check.toStdString();
    EXPECT_FALSE(check.contains(QStringLiteral("WARNING"))) << check.toStdString();
    const QString text = toolOutput(QStringLiteral("mutool"), {"draw", "-q", "-F", "txt", "-o", "-", pdf}, &code);
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(text.contains(QStringLiteral("First excerpt"))) << text.toStdString();
    xdotool(display->display(), {"windowfocus", "--sync", done->id});
    key(QStringLiteral("Escape"));
    ASSERT_TRUE(dialogsGone()) << "the message closed";
    clickAt(panelLeft + 23, 28);
    ASSERT_TRUE(waitUntil([&] { return pixel(grab(QStringLiteral("smoke_closed_again")), area.x(), area.y()) == lit; }, kShowBound));

    // The base column's import row at its foot, a file of the older form picked: its entries go
    // into a new base named after the file, which the list selects (the first of the stored rows,
    // the most recently changed).
    const QString exchange = files.path() + QStringLiteral("/Travel notes.txt");
    {
        QFile file(exchange);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("Second excerpt\n--Ann\n\nThird excerpt\n  indented\n");
    }
    const QImage listed = grab(QStringLiteral("smoke_before_import"));
    const QColor column = pixel(listed, kRail + kColumn / 2, 400);
    const QStringList dialogsBefore = probedDialogWindows(probeFolder);
    clickAt(kRail + kColumn / 2, place.height - 8 - 48 / 2);
    const QString filePicker = pickInDialog(exchange, QStringLiteral("smoke_import_picker"));
    ASSERT_FALSE(filePicker.isEmpty());
    // The import dialog shows its progress while the entries go in (a second at least): the
    // probe's record of it, since on a busy machine the picker's close can take longer than the
    // import, and the dialog is gone before a look at the screen.
    std::optional<ProbedDialog> importing;
    EXPECT_TRUE(waitUntil([&] { return (importing = probedDialog(probeFolder, dialogsBefore)).has_value(); }, kShowBound))
        << "the import dialog shows";
    if (importing) importing->render.save(QStringLiteral("screenshots/%1_smoke_importing.png").arg(grabPrefix));
    const int newRow = 136, readingRow = 136 + 48;
    EXPECT_TRUE(waitUntil([&] {
        shown = grab(QStringLiteral("smoke_imported"));
        return dialogsOf(display->display(), program.processId(), window).isEmpty() && pixel(shown, kRail + 150, readingRow) == column &&
               pixel(shown, kRail + 150, newRow) != column && pixel(shown, tile.x(), tile.y()) != pixel(shown, area.x(), area.y());
    }, kShowBound)) << "the new base selected above the seeded one, its first tile shown";

    stopProgram();
    EXPECT_EQ(stored(QStringLiteral("SELECT content, comment_str, sync_lock FROM knowledge WHERE content = 'First excerpt';")),
              QStringList{QStringLiteral("First excerpt|hello|0")});
    EXPECT_EQ(stored(QStringLiteral("SELECT name FROM knowledge_base ORDER BY name;")), (QStringList{QStringLiteral("Reading"), QStringLiteral("Travel notes")}));
    EXPECT_EQ(stored(QStringLiteral("SELECT replace(k.content, char(10), '/'), k.metadata LIKE '%\"author\":\"Ann\"%' FROM knowledge k JOIN knowledge_base b "
                                    "ON k.knowledge_base_unique_attribute = b.unique_attribute WHERE b.name = 'Travel notes' ORDER BY k.id;")),
              (QStringList{QStringLiteral("Second excerpt|1"), QStringLiteral("Third excerpt/  indented|0")}));
}

}  // namespace
}  // namespace iw::test
