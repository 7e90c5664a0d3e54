// The real program reads a PDF as a user does: started on a file by the window argument the
// file browser passes, on a private X server, the page shown at its render size equals MuPDF's
// own drawing of it, the tablet's marks lie on it where the tablet put them, the keys turn the
// pages and Control with the wheel zooms. A mark that a sync brings anew shows on the next start,
// and the reader never writes to the mark. The reader's export writes the marked page stamped
// with the mark's ink in the chosen colour, through its dialog, the folder picker and the
// progress dialog.

#include "note_fixture/picture_notes.h"
#include "plugin_note/activity/dialogs/export_panel.h"
#include "pdf_fixture/pdf_builder.h"
#include "program_run.h"
#include "test_support/wait_until.h"
#include "test_support/x_display.h"
#include "x_actions.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <optional>

namespace iw::test {
namespace {

using namespace std::chrono_literals;

constexpr auto kWindowShowBound = 90s;
// An A4 page shown 1872 pixels high, as the tablet's screen is: 1323 wide.
constexpr double kPageWidth = 595, kPageHeight = 842;
constexpr double kZoom = 1872 / kPageHeight;
constexpr QSize kWindow(1500, 2000);
constexpr int kTitleBarHeight = 56;
using plugin_note::export_panel::kRowHeight;
// The tablet's screen (1404 x 1872) and the page it shows, centred below the title bar.
const QRect kTabletBox((kWindow.width() - 1404) / 2, kTitleBarHeight + (kWindow.height() - kTitleBarHeight - 1872) / 2, 1404, 1872);
const QRectF kPageBox((kWindow.width() - kPageWidth * kZoom) / 2, kTabletBox.top(), kPageWidth * kZoom, 1872);

struct Block {
    PdfRect rect;
    QRgb colour;
};
// Four flat blocks a page, in other colours on each page (PDF space, y up).
std::vector<Block> blocksOf(int page) {
    const QRgb colours[3][4] = {{qRgb(200, 40, 40), qRgb(40, 160, 60), qRgb(40, 60, 200), qRgb(230, 180, 30)},
                                {qRgb(120, 40, 160), qRgb(30, 170, 170), qRgb(240, 120, 20), qRgb(90, 90, 90)},
                                {qRgb(20, 120, 220), qRgb(220, 30, 140), qRgb(100, 200, 40), qRgb(150, 100, 60)}};
    const PdfRect places[4] = {{40, 600, 280, 800}, {315, 600, 555, 800}, {40, 150, 280, 350}, {315, 150, 555, 350}};
    std::vector<Block> blocks;
    for (int k = 0; k < 4; ++k) blocks.push_back({places[k], colours[page][k]});
    return blocks;
}

void writeReaderPdf(const QString& path) {
    PdfBuilder pdf;
    for (int page = 0; page < 3; ++page) {
        pdf.page(kPageWidth, kPageHeight);
        for (const Block& block : blocksOf(page))
            pdf.filledRect(block.rect, qRed(block.colour) / 255.0, qGreen(block.colour) / 255.0, qBlue(block.colour) / 255.0);
        pdf.textLine(72, 80, 14, "Page " + std::to_string(page + 1) + " of the reader's test document");
    }
    pdf.write(path.toStdString());
}

QByteArray bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// MuPDF's own drawing of a page (counted from 1), at the reader's render size unless given.
QImage mutoolDraw(const QString& pdf, int page, const QString& folder, double dpi = 72 * kZoom) {
    const QString out = folder + QStringLiteral("/mutool-%1.png").arg(page);
    QProcess tool;
    tool.start(QStringLiteral("mutool"), {"draw", "-q", "-r", QString::number(dpi, 'f', 4), "-o", out, pdf, QString::number(page)});
    EXPECT_TRUE(tool.waitForFinished(30000) && tool.exitCode() == 0) << tool.readAllStandardError().toStdString();
    return QImage(out).convertToFormat(QImage::Format_RGB32);
}

int channelDistance(QRgb a, QRgb b) {
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

// Screen pixels of the page's part of the tablet box, the box's left and top in the window.
QRect onScreen(const QRect& inTabletBox) { return inTabletBox.translated(kTabletBox.topLeft()); }
QRect markInk(const PixelBlock& block) { return onScreen(QRect(QPoint(block.x0, block.y0), QPoint(block.x1, block.y1))); }

struct PageComparison {
    int worstProbe = 0;         // over the blocks' centres
    double averageDistance = 0;  // over the page box, the marks' ink left out
};

// The grab against MuPDF's drawing, the page placed at its box in the window (to the pixel
// that matches best, as the box's left falls between two pixels).
PageComparison compare(const QImage& window, const QImage& drawn, int page, const std::vector<QRect>& ink) {
    PageComparison best{255, 255};
    for (int dx = -1; dx <= 1; ++dx) {
        const QPoint origin(static_cast<int>(std::round(kPageBox.left())) + dx, static_cast<int>(kPageBox.top()));
        PageComparison result;
        long long sum = 0, count = 0;
        for (int y = 0; y < drawn.height(); y += 3) {
            for (int x = 0; x < drawn.width(); x += 3) {
                const QPoint at = origin + QPoint(x, y);
                if (std::any_of(ink.begin(), ink.end(), [&](const QRect& r) { return r.adjusted(-2, -2, 2, 2).contains(at); })) continue;
                if (!window.rect().contains(at)) continue;
                sum += channelDistance(window.pixel(at), drawn.pixel(x, y));
                ++count;
            }
        }
        result.averageDistance = count ? double(sum) / double(count) : 255;
        for (const Block& block : blocksOf(page)) {
            const QPoint centre(static_cast<int>(((block.rect.x0 + block.rect.x1) / 2) * kZoom),
                                static_cast<int>((kPageHeight - (block.rect.y0 + block.rect.y1) / 2) * kZoom));
            result.worstProbe = std::max({result.worstProbe, channelDistance(window.pixel(origin + centre), drawn.pixel(centre)),
                                          channelDistance(drawn.pixel(centre), block.colour)});
        }
        if (result.averageDistance < best.averageDistance) best = result;
    }
    return best;
}

// The dark share of a rectangle of the window: 1 where the marks' ink covers it.
double inkCover(const QImage& window, const QRect& rect) {
    int dark = 0, all = 0;
    for (int y = rect.top() + 2; y < rect.bottom() - 2; y += 2)
        for (int x = rect.left() + 2; x < rect.right() - 2; x += 2, ++all) dark += qGray(window.pixel(x, y)) < 40 ? 1 : 0;
    return all ? double(dark) / all : 0;
}

// The outer box of the page's four blocks on the window: where the strong colours are.
QRect blocksBox(const QImage& window) {
    QRect box;
    for (int y = kTitleBarHeight; y < window.height(); y += 2) {
        for (int x = 0; x < window.width(); x += 2) {
            const QColor colour = QColor::fromRgb(window.pixel(x, y));
            if (colour.hsvSaturation() > 120 && colour.value() > 80) box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

// Boxes measured on the screen agree to a few pixels (sampled every second pixel, edges drawn
// smooth).
bool sameBox(const QRect& a, const QRect& b) {
    return std::abs(a.left() - b.left()) <= 3 && std::abs(a.top() - b.top()) <= 3 && std::abs(a.right() - b.right()) <= 3 &&
           std::abs(a.bottom() - b.bottom()) <= 3;
}

// The centres (y) of the export dialog's two current-choice dots, colour then pages: the black
// squares right of the rows, below the title row.
std::vector<int> choiceDots(const QImage& dialog) {
    std::vector<int> rows;
    for (int y = 56; y < dialog.height(); ++y) {
        bool dark = false;
        for (int x = dialog.width() - 60; x < dialog.width() - 16 && !dark; ++x) dark = qGray(dialog.pixel(x, y)) < 30;
        if (dark) rows.push_back(y);
    }
    std::vector<int> centres;
    for (std::size_t start = 0, k = 1; k <= rows.size(); ++k) {
        if (k < rows.size() && rows[k] - rows[k - 1] <= 2) continue;
        centres.push_back((rows[start] + rows[k - 1]) / 2);
        start = k;
    }
    return centres;
}

// The centre of the filled (blue) button of a dialog's grab, none when it has none.
std::optional<QPoint> filledButton(const QImage& dialog) {
    QRect box;
    for (int y = 0; y < dialog.height(); ++y)
        for (int x = 0; x < dialog.width(); ++x)
            if (channelDistance(dialog.pixel(x, y), qRgb(0x36, 0x8B, 0xC1)) <= 8) box |= QRect(x, y, 1, 1);
    if (box.width() < 60 || box.height() < 30) return std::nullopt;
    return box.center();
}

// Whether a row of the grab is drawn across the panel between its insets but not at its edges,
// as the progress bar is (the divider spans the whole width, the buttons at most 166).
bool hasBar(const QImage& dialog) {
    const auto drawn = [&](int x, int y) { return qGray(dialog.pixel(x, y)) < 245; };
    for (int y = 0; y < dialog.height(); ++y) {
        if (drawn(8, y) || drawn(dialog.width() - 9, y)) continue;
        bool across = true;
        for (int x = 30; x < dialog.width() - 30 && across; x += 2) across = drawn(x, y);
        if (across) return true;
    }
    return false;
}

class PdfReaderSmoke : public ::testing::Test {
protected:
    void SetUp() override {
        if (!XDisplay::available()) GTEST_SKIP() << "Xvfb is not installed";
        for (const char* tool : {"xdotool", "mutool"})
            if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty()) GTEST_SKIP() << tool << " is not installed";
        ASSERT_TRUE(state.isValid() && data.isValid() && files.isValid());
        display = std::make_unique<XDisplay>(XDisplay::WindowManager::none, state.path(), QStringLiteral("1600x2100x24"));
        pdf = files.path() + QStringLiteral("/reader.pdf");
        writeReaderPdf(pdf);
        writeMarkNote(std::filesystem::path((pdf + QStringLiteral(".mark")).toStdString()));
    }
    void TearDown() override {
        if (program.state() != QProcess::NotRunning) {
            ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
            if (!program.waitForFinished(30000)) program.kill();
        }
    }

    // Started on the file as the file browser starts a window for it; the window sized to
    // kWindow and focused.
    void start(int page) {
        const QJsonObject argument{{"business", "file_open"}, {"path", pdf}, {"page", page}};
        startProgram(program, data, {"multi_window", "1", QString::fromUtf8(QJsonDocument(argument).toJson(QJsonDocument::Compact))},
                     ProgramOptions{.display = display->display(), .configEntries = {}});
        ASSERT_TRUE(program.waitForStarted());
        QString found;
        ASSERT_TRUE(waitUntil([&] {
            found = QString::fromLatin1(tryXdotool(display->display(), {"search", "--onlyvisible", "--pid", QString::number(program.processId())})
                                            .value_or(QByteArray())
                                            .split('\n')
                                            .value(0));
            return !found.isEmpty() || program.state() != QProcess::Running;
        }, kWindowShowBound));
        ASSERT_FALSE(found.isEmpty()) << "the program ended: " << logText(data).right(3000).toStdString();
        window = found;
        xdotool(display->display(), {"windowsize", window, QString::number(kWindow.width()), QString::number(kWindow.height())});
        xdotool(display->display(), {"windowfocus", "--sync", window});
        ASSERT_TRUE(waitUntil([&] {
            const WindowGeometry place = geometryOf(display->display(), window);
            return place.width == kWindow.width() && place.height == kWindow.height();
        }));
        place = geometryOf(display->display(), window);
    }
    // The window's part of the screen, once the page shows what is asked (bounded wait for the
    // resize, the render and the repaint).
    QImage windowWhen(const std::function<bool(const QImage&)>& shows, const QString& name) {
        QImage last;
        waitUntil([&] {
            last = grabScreen(display->display(), name).copy(place.x, place.y, place.width, place.height);
            return shows(last);
        });
        last.save(QDir::currentPath() + QStringLiteral("/screenshots/") + name);
        return last;
    }
    // The window once the page's first block shows at its centre and, when given, the marks'
    // ink covers the rectangle (the mark's picture follows the page's).
    QImage windowShowing(int page, const QString& name, std::optional<QRect> ink = std::nullopt) {
        const Block first = blocksOf(page).front();
        const QPoint centre = QPointF(kPageBox.left() + (first.rect.x0 + first.rect.x1) / 2 * kZoom,
                                      kPageBox.top() + (kPageHeight - (first.rect.y0 + first.rect.y1) / 2) * kZoom)
                                  .toPoint();
        return windowWhen([&](const QImage& shown) {
            return channelDistance(shown.pixel(centre), first.colour) <= 2 && (!ink || inkCover(shown, *ink) > 0.95);
        }, name);
    }
    // The process's one dialog window once it shows, and its grab.
    struct Dialog {
        QString id;
        WindowGeometry place;
        QImage shown;
    };
    Dialog dialogWhen(const std::function<bool(const QImage&)>& shows, const QString& name) {
        Dialog dialog;
        QStringList dialogs;
        const bool shown = waitUntil([&] {
            dialogs = dialogsOf(display->display(), program.processId(), window);
            if (dialogs.size() != 1) return false;
            dialog.id = dialogs.front();
            const std::optional<WindowGeometry> place = tryGeometryOf(display->display(), dialog.id);
            if (!place) return false;
            dialog.place = *place;
            dialog.shown = grabScreen(display->display(), name).copy(dialog.place.x, dialog.place.y, dialog.place.width, dialog.place.height);
            return !dialog.shown.isNull() && shows(dialog.shown);
        });
        if (!shown) {
            grabScreen(display->display(), name);
            ADD_FAILURE() << name.toStdString() << ": no dialog as awaited among " << dialogs.size() << " dialog windows";
        }
        return dialog;
    }
    void clickAt(const Dialog& dialog, QPoint at) { click(display->display(), dialog.place.x + at.x(), dialog.place.y + at.y()); }
    void key(const char* name) { xdotool(display->display(), {"key", "--window", window, name}); }
    void ctrlWheelUp(bool shift) {
        QStringList keys{"ctrl"};
        if (shift) keys << "shift";
        xdotool(display->display(), {"mousemove", QString::number(place.x + kWindow.width() / 2), QString::number(place.y + kWindow.height() / 2)});
        for (const QString& k : keys) xdotool(display->display(), {"keydown", k});
        xdotool(display->display(), {"click", "4"});
        for (const QString& k : keys) xdotool(display->display(), {"keyup", k});
    }

    QTemporaryDir state, data, files;
    std::unique_ptr<XDisplay> display;
    QProcess program;
    QString pdf, window;
    WindowGeometry place;
};

TEST_F(PdfReaderSmoke, ThePagesShowAsMuPdfDrawsThemWithTheTabletsMarks) {
    const QByteArray markBefore = bytesOf(pdf + QStringLiteral(".mark"));
    ASSERT_NO_FATAL_FAILURE(start(0));

    const QImage first = windowShowing(0, QStringLiteral("pdf_reader_page1.png"), markInk(kMarkInkBlock));
    const PageComparison page1 = compare(first, mutoolDraw(pdf, 1, files.path()), 0, {markInk(kMarkInkBlock)});
    EXPECT_LE(page1.worstProbe, 2);
    EXPECT_LE(page1.averageDistance, 2);
    EXPECT_GT(inkCover(first, markInk(kMarkInkBlock)), 0.95) << "the mark's ink at its place in the tablet box";

    key("Right");
    const QImage second = windowShowing(1, QStringLiteral("pdf_reader_page2.png"));
    const PageComparison page2 = compare(second, mutoolDraw(pdf, 2, files.path()), 1, {});
    EXPECT_LE(page2.worstProbe, 2);
    EXPECT_LE(page2.averageDistance, 2);
    EXPECT_LT(inkCover(second, markInk(kMarkSecondPageInkBlock)), 0.05) << "page 2 of the mark has no ink yet";

    const QRect before = blocksBox(second);
    ctrlWheelUp(false);
    const QImage zoomed = windowWhen([&](const QImage& shown) { return blocksBox(shown).width() > before.width() + 20; },
                                     QStringLiteral("pdf_reader_zoomed.png"));
    const QRect after = blocksBox(zoomed);
    EXPECT_NEAR(after.width(), before.width() * 1.1, 4);
    EXPECT_NEAR(after.center().x(), before.center().x(), 3) << "grown around the centre";

    ctrlWheelUp(true);
    // The reader neither draws nor logs anything for this wheel, so no event can say it was
    // handled: the grab comes a while after it, and on a busy machine a fault may show late.
    QThread::msleep(1500);
    EXPECT_TRUE(sameBox(blocksBox(grabScreen(display->display(), QStringLiteral("pdf_reader_shift.png"))
                                      .copy(place.x, place.y, place.width, place.height)),
                        after))
        << "Control with Shift and the wheel does nothing";

    key("Left");
    const QImage back = windowShowing(0, QStringLiteral("pdf_reader_back.png"), markInk(kMarkInkBlock));
    EXPECT_TRUE(sameBox(blocksBox(back), before)) << "page 1 again, a turn shows the whole page";
    EXPECT_GT(inkCover(back, markInk(kMarkInkBlock)), 0.95);

    ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
    ASSERT_TRUE(program.waitForFinished(30000));
    EXPECT_EQ(bytesOf(pdf + QStringLiteral(".mark")), markBefore) << "the reader wrote to the mark";

    // A sync from the tablet brings the mark anew, inked on page 2 as well: written beside it
    // and moved over it, as the sync does.
    const QString sibling = pdf + QStringLiteral(".mark.download");
    MarkNote inkedTwice;
    inkedTwice.inkOnSecondPage = true;
    writeMarkNote(std::filesystem::path(sibling.toStdString()), inkedTwice);
    ASSERT_EQ(::rename(QFile::encodeName(sibling).constData(), QFile::encodeName(pdf + QStringLiteral(".mark")).constData()), 0);
    const QByteArray markSynced = bytesOf(pdf + QStringLiteral(".mark"));

    ASSERT_NO_FATAL_FAILURE(start(1));
    const QImage synced = windowShowing(1, QStringLiteral("pdf_reader_synced_mark.png"), markInk(kMarkSecondPageInkBlock));
    EXPECT_GT(inkCover(synced, markInk(kMarkSecondPageInkBlock)), 0.95) << "the new ink through a new cache picture";
    ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
    ASSERT_TRUE(program.waitForFinished(30000));
    EXPECT_EQ(bytesOf(pdf + QStringLiteral(".mark")), markSynced) << "the reader wrote to the mark";
}

// The display goes away under the open reader, as at the end of the user's session: Qt ends the
// program through exit(), and the reader's close that comes after finds the engine already gone.
TEST_F(PdfReaderSmoke, TheDisplayGoingAwayEndsTheProgramWithoutAFault) {
    ASSERT_NO_FATAL_FAILURE(start(0));
    windowShowing(0, QStringLiteral("pdf_reader_before_the_display_ends.png"), markInk(kMarkInkBlock));
    display.reset();
    ASSERT_TRUE(program.waitForFinished(30000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << "a sanitizer's report ends the program with an abort";
    EXPECT_EQ(program.exitCode(), 1) << "Qt's status for a lost display";
}

QString qpdf(const QStringList& arguments, int* exitCode) {
    QProcess tool;
    tool.start(QStringLiteral("qpdf"), arguments);
    EXPECT_TRUE(tool.waitForFinished(30000));
    *exitCode = tool.exitCode();
    return QString::fromUtf8(tool.readAllStandardOutput() + tool.readAllStandardError()).trimmed();
}

TEST_F(PdfReaderSmoke, TheExportWritesTheMarkedPageWithItsInkInRed) {
    if (QStandardPaths::findExecutable(QStringLiteral("qpdf")).isEmpty()) GTEST_SKIP() << "qpdf is not installed";
    const QString folder = files.path() + QStringLiteral("/exported");
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_NO_FATAL_FAILURE(start(0));
    windowShowing(0, QStringLiteral("pdf_export_user_reader.png"), markInk(kMarkInkBlock));

    // The title bar's menu (its right end), then its second entry, the export, once the menu
    // covers the page there.
    const QPoint exportEntry(place.x + kWindow.width() - 100, place.y + kTitleBarHeight + 70);
    const QRect entryPart(exportEntry - QPoint(40, 8), QSize(80, 16));
    const QImage page = grabScreen(display->display(), QStringLiteral("pdf_export_user_page.png")).copy(entryPart);
    click(display->display(), place.x + kWindow.width() - 28, place.y + kTitleBarHeight / 2);
    ASSERT_TRUE(waitUntil([&] { return grabScreen(display->display(), QStringLiteral("pdf_export_user_menu.png")).copy(entryPart) != page; }))
        << "the menu opens";
    click(display->display(), exportEntry.x(), exportEntry.y());

    // The export dialog: original and all chosen; red is two rows below original, mark one below all.
    Dialog choice = dialogWhen([](const QImage& shown) { return choiceDots(shown).size() == 2; }, QStringLiteral("pdf_export_user_dialog.png"));
    std::vector<int> dots = choiceDots(choice.shown);
    ASSERT_EQ(dots.size(), 2u) << "the export dialog shows its two choices";
    const int redRow = dots[0] + 2 * kRowHeight, markRow = dots[1] + kRowHeight;
    clickAt(choice, QPoint(choice.place.width / 2, redRow));
    clickAt(choice, QPoint(choice.place.width / 2, markRow));
    choice = dialogWhen([&](const QImage& shown) {
        const std::vector<int> now = choiceDots(shown);
        return now.size() == 2 && std::abs(now[0] - redRow) <= 2 && std::abs(now[1] - markRow) <= 2;
    }, QStringLiteral("pdf_export_user_dialog_chosen.png"));
    dots = choiceDots(choice.shown);
    ASSERT_EQ(dots.size(), 2u);
    EXPECT_NEAR(dots[0], redRow, 2) << "red chosen";
    EXPECT_NEAR(dots[1], markRow, 2) << "the marked pages chosen";
    const std::optional<QPoint> ok = filledButton(choice.shown);
    ASSERT_TRUE(ok) << "the dialog's OK button";
    clickAt(choice, *ok);

    // The folder picker: the folder typed into its name field.
    const Dialog picker = dialogWhen([&](const QImage&) { return true; }, QStringLiteral("pdf_export_user_picker.png"));
    ASSERT_NE(picker.id, choice.id) << "the folder picker follows the export dialog";
    // The keys reach the picker after its focus change: the X server delivers both in order, as
    // it delivers the Return after the typed path.
    xdotool(display->display(), {"windowfocus", "--sync", picker.id});
    xdotool(display->display(), {"type", "--delay", "20", folder});
    waitUntil([&] {
        return grabScreen(display->display(), QStringLiteral("pdf_export_user_picker_typed.png"))
                   .copy(picker.place.x, picker.place.y, picker.place.width, picker.place.height) != picker.shown;
    });
    xdotool(display->display(), {"key", "Return"});

    // The progress dialog ends with the path written: its bar gone once the file is there.
    const Dialog done = dialogWhen([&](const QImage& shown) { return !hasBar(shown) && filledButton(shown).has_value() &&
                                                                    !QDir(folder).entryList({"*.pdf"}, QDir::Files).isEmpty(); },
                                   QStringLiteral("pdf_export_done.png"));
    ASSERT_NE(done.id, picker.id);
    done.shown.save(QDir::currentPath() + QStringLiteral("/screenshots/pdf_export_done.png"));
    EXPECT_FALSE(hasBar(done.shown)) << "the bar is gone once the export ended";

    const QStringList written = QDir(folder).entryList({"*.pdf"}, QDir::Files);
    ASSERT_EQ(written.size(), 1) << written.join(' ').toStdString() << logText(data).right(4000).toStdString();
    const QString out = folder + u'/' + written.front();
    int code = 0;
    EXPECT_EQ(qpdf({"--show-npages", out}, &code), QStringLiteral("1"));
    const QString check = qpdf({"--check", out}, &code);
    EXPECT_EQ(code, 0) << check.toStdString();
    EXPECT_FALSE(check.contains(QStringLiteral("WARNING"))) << check.toStdString();
    // The mark's ink block on the page grown to the tablet's shape, drawn at 72 dpi.
    const QImage drawn = mutoolDraw(out, 1, files.path(), 72);
    ASSERT_FALSE(drawn.isNull());
    const double scale = drawn.height() / 1872.0;
    EXPECT_NEAR(drawn.width(), 1404 * scale, 2) << "the page grown to the tablet's shape";
    const QRect ink(QPoint(int(kMarkInkBlock.x0 * scale) + 3, int(kMarkInkBlock.y0 * scale) + 3),
                    QPoint(int(kMarkInkBlock.x1 * scale) - 3, int(kMarkInkBlock.y1 * scale) - 3));
    int red = 0, all = 0;
    for (int y = ink.top(); y <= ink.bottom(); y += 2)
        for (int x = ink.left(); x <= ink.right(); x += 2, ++all) {
            const QRgb c = drawn.pixel(x, y);
            red += qRed(c) >= 200 && qGreen(c) <= 60 && qBlue(c) <= 60 ? 1 : 0;
        }
    EXPECT_GT(double(red) / all, 0.9) << "red ink where the mark's block falls: " << red << " of " << all;
}

}  // namespace
}  // namespace iw::test
