// The real program's knowledge tab as a user meets it, signed out on a private X server: a new
// base made on the create row, a new entry typed into it, the entry's tile dragged onto the
// default base's row, then deleted from its context menu. The grabs show the base column, the
// selected row and the tile; the counts follow the drag; the database keeps what was done.

#include "home_window_smoke.h"
#include "lib_base/app_config.h"
#include "test_support/sqlcipher_lines.h"
#include "test_support/wait_until.h"

#include <gtest/gtest.h>
#include <tesseract/baseapi.h>

namespace iw::test {
namespace {

using namespace std::chrono_literals;

// The text Tesseract reads in a part of the grab, scaled up three times.
QString readText(const QImage& grab, const QRect& part) {
    const QImage scaled = grab.copy(part).scaled(part.size() * 3, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(QImage::Format_RGB888);
    tesseract::TessBaseAPI ocr;
    if (ocr.Init(nullptr, "eng") != 0) return {};
    ocr.SetPageSegMode(tesseract::PSM_SINGLE_LINE);
    ocr.SetImage(scaled.constBits(), scaled.width(), scaled.height(), 3, static_cast<int>(scaled.bytesPerLine()));
    const std::unique_ptr<char[]> text(ocr.GetUTF8Text());
    ocr.End();
    return QString::fromUtf8(text.get()).trimmed();
}

QStringList sqlcipherLines(const QString& path, const QString& sql) {
    return test::sqlcipherLines(path, AppConfig::text("database.passphrase").toUtf8(), sql);
}

class KnowledgeTabSmoke : public HomeWindowSmoke {
protected:
    KnowledgeTabSmoke() { grabPrefix = QStringLiteral("knowledge_tab"); }
};

TEST_F(KnowledgeTabSmoke, ABaseAnEntryItsDragAndItsDeleteAsAUserDoesThem) {
    if (!XDisplay::available()) GTEST_SKIP() << "Xvfb is not installed";
    markWelcomeSeen(data);
    startProgramWindow();
    const int right = place.width;
    const int bottom = place.height;
    QImage shown;
    // Each click goes where the user sees its target: on a busy machine the program may show
    // what the last action opened many times later than on a quiet one.
    const auto showsText = [&](const QString& text, const QRect& part) {
        const bool seen = waitUntil([&] {
            shown = grab(QStringLiteral("waiting"));
            return readText(shown, part.translated(place.x, place.y)).contains(text);
        }, kShowBound);
        if (!seen) ADD_FAILURE() << text.toStdString() << " does not show";
        return seen;
    };

    // The rail's third button, then the create row at the column's foot.
    clickAt(kRail / 2, 12 + 2 * 48 + 21);
    ASSERT_TRUE(showsText(QStringLiteral("New Category"), QRect(kRail + 40, bottom - 94, 160, 28)));
    clickAt(kRail + kColumn / 2, bottom - 80);
    type(QStringLiteral("Reading"));
    key(QStringLiteral("Return"));
    // The new base is selected: its row is the third of the column.
    const int readingRow = 136;
    ASSERT_TRUE(waitUntil([&] {
        shown = grab(QStringLiteral("base"));
        return readText(shown, QRect(at(kRail + 40, readingRow - 14), QSize(120, 28))).contains(QStringLiteral("Reading"));
    }, kShowBound));
    const QColor column = pixel(shown, kRail + kColumn / 2, bottom / 2);
    const QColor area = pixel(shown, kRail + kColumn + 40, bottom / 2);
    EXPECT_NE(column, area) << "the base column has its own colour";
    EXPECT_EQ(pixel(shown, kRail + 2, bottom / 2), column);
    EXPECT_EQ(pixel(shown, kRail + kColumn - 2, bottom / 2), column) << "210 px wide";
    EXPECT_EQ(pixel(shown, kRail + kColumn + 2, bottom / 2), area);
    EXPECT_NE(pixel(shown, kRail + 150, readingRow), column) << "the selected row's background";
    EXPECT_EQ(pixel(shown, kRail + 150, readingRow), pixel(shown, kRail + 20, readingRow));

    // The new-entry button of the toolbar and its one menu entry; the text; confirm.
    clickAt(right - 84, 79);
    ASSERT_TRUE(showsText(QStringLiteral("New Digest"), QRect(right - 230, 115, 110, 28)));
    grab(QStringLiteral("new_entry_menu"));
    clickAt(right - 190, 129);
    type(QStringLiteral("First excerpt"));
    // The dialog's confirm button, right of its centre.
    clickAt(right / 2 + 104, bottom / 2 + 123);
    // The tile, first in the grid right of the column.
    const QPoint tile(kRail + kColumn + 8 + 16 + 100, 130);
    ASSERT_TRUE(waitUntil([&] {
        shown = grab(QStringLiteral("entry"));
        return readText(shown, QRect(at(tile.x() - 90, tile.y() - 20), QSize(200, 28))).contains(QStringLiteral("First excerpt"));
    }, kShowBound));
    EXPECT_NE(pixel(shown, tile.x(), tile.y() + 20), area) << "the tile's box";

    // Dragged onto the default base's row in steps, as a hand moves it.
    const int defaultRow = 88;
    xdotool(display->display(), {"mousemove", "--sync", QString::number(place.x + tile.x()), QString::number(place.y + tile.y())});
    xdotool(display->display(), {"mousedown", "1"});
    for (int step = 1; step <= 8; ++step) {
        const int x = tile.x() + (kRail + kColumn / 2 - tile.x()) * step / 8;
        const int y = tile.y() + (defaultRow - tile.y()) * step / 8;
        xdotool(display->display(), {"mousemove", "--sync", QString::number(place.x + x), QString::number(place.y + y)});
        pause(150ms);
    }
    xdotool(display->display(), {"mouseup", "1"});
    const auto countOf = [&](const QImage& image, int row) { return readText(image, QRect(at(kRail + kColumn - 45, row - 12), QSize(30, 24))); };
    ASSERT_TRUE(waitUntil([&] {
        shown = grab(QStringLiteral("dropped"));
        return countOf(shown, defaultRow) == QStringLiteral("1") && countOf(shown, readingRow) == QStringLiteral("0");
    }, kShowBound)) << countOf(shown, defaultRow).toStdString() << " " << countOf(shown, readingRow).toStdString();

    // In the default base now: a right click on its tile, Delete, confirmed.
    clickAt(kRail + kColumn / 2, defaultRow);
    ASSERT_TRUE(showsText(QStringLiteral("Default"), QRect(kRail + kColumn + 16, 65, 200, 28)));
    xdotool(display->display(), {"mousemove", "--sync", QString::number(place.x + tile.x()), QString::number(place.y + tile.y())});
    xdotool(display->display(), {"click", "3"});
    pause();
    // Delete, the third entry of the menu that opened at the pointer, then the dialog's red button.
    ASSERT_TRUE(showsText(QStringLiteral("Delete"), QRect(tile.x() + 50, tile.y() + 2 * 48 + 18, 100, 28)));
    grab(QStringLiteral("entry_menu"));
    clickAt(tile.x() + 90, tile.y() + 2 * 48 + 32);
    ASSERT_TRUE(showsText(QStringLiteral("Prompt"), QRect(right / 2 - 60, bottom / 2 - 110, 120, 28)));
    grab(QStringLiteral("confirm"));
    clickAt(right / 2 + 70, bottom / 2 + 14);
    EXPECT_TRUE(waitUntil([&] {
        shown = grab(QStringLiteral("deleted"));
        return countOf(shown, defaultRow) == QStringLiteral("0");
    }, kShowBound)) << countOf(shown, defaultRow).toStdString();

    stopProgram();
    const QString database = appSupport(data) + QStringLiteral("/default/en_inkwarden.db");
    EXPECT_EQ(sqlcipherLines(database, QStringLiteral("SELECT name FROM knowledge_base;")), QStringList{QStringLiteral("Reading")});
    EXPECT_EQ(sqlcipherLines(database, QStringLiteral("SELECT content, source_type, knowledge_base_unique_attribute, state FROM knowledge;")),
              QStringList{QStringLiteral("First excerpt|4||1")})
        << "type 4, the default base, state deleted";
}

}  // namespace
}  // namespace iw::test
