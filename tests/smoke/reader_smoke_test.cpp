// The readers as a user meets them: the program's window (its route table and theme) on a
// private X server showing "/doc_epubView" and "/doc_otherView" (no page of the program opens
// them), driven by xdotool, grabbed from the screen and checked by pixels.

#include "program_run.h"

#include "document/doc/data/epub_provider.h"
#include "epub_fixture/cbz_builder.h"
#include "epub_fixture/epub_builder.h"
#include "epub_fixture/xps_builder.h"
#include "native_library/thread_library.h"
#include "note_fixture/picture_notes.h"
#include "test_support/run_task.h"
#include "test_support/x_display.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QImage>
#include <QStandardPaths>
#include <QThread>
#include <gtest/gtest.h>

namespace iw::test {
namespace {

// Runs a program to its end on the given display and returns its standard output. Only a run that
// does not finish within 30 seconds, or never starts, fails here; the exit code is not looked at,
// so callers judge by the output.
QByteArray run(const QString& program, const QStringList& arguments, const QString& display) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display);
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForFinished(30000)) << program.toStdString();
    return process.readAllStandardOutput();
}

QByteArray xdotool(const QString& display, const QStringList& arguments) { return run(QStringLiteral("xdotool"), arguments, display); }

// The picture goes through a file in the screenshots folder under the working directory, where it
// stays after the test. It is converted to one format so that comparisons depend on pixel values
// alone.
QImage grab(const QString& display, const QString& name) {
    QDir().mkpath(QDir::currentPath() + QStringLiteral("/screenshots"));
    const QString file = QDir::currentPath() + QStringLiteral("/screenshots/") + name;
    run(QStringLiteral(IW_GRAB_PATH), {display, file}, display);
    return QImage(file).convertToFormat(QImage::Format_RGB32);
}

// The driver's window on the display, reporting the pages it shows.
class Reader {
public:
    // The driver's error output is forwarded to the test's own, which leaves its standard output
    // to the report lines alone.
    Reader(const XDisplay& display, const QTemporaryDir& data, const QString& route) : display_(display.display()) {
        startProgram(driver_, data, {route},
                     {.display = display_, .channels = QProcess::ForwardedErrorChannel, .configEntries = {},
                      .executable = QStringLiteral(IW_READER_DRIVER)});
    }
    // Waiting after the kill makes sure the window is gone before another Reader starts on the
    // same display.
    ~Reader() {
        driver_.kill();
        driver_.waitForFinished();
    }
    // Waits for the report of the page; false when it does not come.
    bool waitForPage(int page) {
        // The trailing space keeps a wait for page 1 from matching "page 10".
        const QString prefix = QStringLiteral("iw-driver: page %1 ").arg(page);
        const QDeadlineTimer bound(std::chrono::seconds(60));
        while (!bound.hasExpired()) {
            // No event loop runs here, so this call is also what moves the driver's output and
            // state into the QProcess. A timeout just leads to the next round.
            driver_.waitForReadyRead(100);
            // One read may end in the middle of a line, so the pieces are gathered and the whole
            // text is split anew each round.
            output_ += QString::fromUtf8(driver_.readAllStandardOutput());
            // A page's report is its page line and then its link line: both are read before the wait ends.
            bool shown = false;
            for (const QString& line : output_.split(QLatin1Char('\n'))) {
                const QStringList parts = line.split(QLatin1Char(' '));
                if (line.startsWith(QStringLiteral("iw-driver: link "))) link_ = QPoint(parts.value(2).toInt(), parts.value(3).toInt());
                if (!line.startsWith(prefix)) continue;
                // For "iw-driver: page 0 340 20 600 800" the parts 3 to 6 give a box at (340, 20)
                // of 600 x 800; part 2 is the page number, already matched by the prefix.
                box_ = QRect(parts.value(3).toInt(), parts.value(4).toInt(), parts.value(5).toInt(), parts.value(6).toInt());
                shown = true;
            }
            if (shown) {
                QThread::msleep(300);  // the frame reaches the screen, the link line the pipe
                // Replaces the text instead of adding to it, because the lines before it have been
                // used.
                output_ = QString::fromUtf8(driver_.readAllStandardOutput());
                for (const QString& line : output_.split(QLatin1Char('\n'))) {
                    const QStringList parts = line.split(QLatin1Char(' '));
                    if (line.startsWith(QStringLiteral("iw-driver: link "))) link_ = QPoint(parts.value(2).toInt(), parts.value(3).toInt());
                }
                // Without this an old report would end a later wait at once: the book test waits
                // for page 0 twice, and the second time needs a fresh report.
                output_.clear();
                return true;
            }
            // Checked after the read, so the last lines of a driver that has ended still count. It
            // saves waiting out the 60 seconds when the driver quits early.
            if (driver_.state() != QProcess::Running) return false;
        }
        return false;
    }
    // The window's place on the screen (no window manager: the top-level's own).
    QPoint origin() {
        // The search prints one window id per line and waits until there is a match; the first id
        // is taken.
        const QString window = QString::fromLatin1(
            xdotool(display_, {"search", "--sync", "--name", "^Inkwarden Tandro$"}).split('\n').value(0));
        // With no window manager nobody else gives the window the focus, so origin() has to be
        // called before the first key().
        xdotool(display_, {"windowfocus", "--sync", window});
        QPoint at;
        // The answer holds lines such as "X=0" and "Y=0"; other lines are passed over.
        for (const QByteArray& line : xdotool(display_, {"getwindowgeometry", "--shell", window}).split('\n')) {
            const QList<QByteArray> pair = line.split('=');
            if (pair.value(0) == "X") at.setX(pair.value(1).toInt());
            if (pair.value(0) == "Y") at.setY(pair.value(1).toInt());
        }
        return at;
    }
    void key(const char* name) { xdotool(display_, {"key", QString::fromLatin1(name)}); }
    // Takes a point on the screen, so a place in the window needs origin() added. The pause lets
    // the program handle the pointer's arrival before the press.
    void click(QPoint at) {
        xdotool(display_, {"mousemove", "--sync", QString::number(at.x()), QString::number(at.y())});
        QThread::msleep(200);
        xdotool(display_, {"click", "1"});
    }
    // The box and the link are in the window's coordinates and hold what the last successful wait
    // read. A page without a link leaves the earlier link in place.
    QRect box() const { return box_; }
    QPoint link() const { return link_; }

private:
    QString display_;
    QProcess driver_;
    QString output_;
    QRect box_;
    QPoint link_;
};

bool near(QRgb a, QRgb b, int tolerance) {
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

// Probes where the library's page is flat around, so that scaling cannot move them.
int compareFlatProbes(const QImage& shown, const QImage& library) {
    int probes = 0;
    // Starting 8 px inside the edges keeps the 13 x 13 square around each probe within the
    // picture.
    for (int y = 8; y < library.height() - 8; y += 24) {
        for (int x = 8; x < library.width() - 8; x += 24) {
            const QRgb centre = library.pixel(x, y);
            bool flat = true;
            for (int dy = -6; dy <= 6 && flat; ++dy)
                for (int dx = -6; dx <= 6 && flat; ++dx) flat = library.pixel(x + dx, y + dy) == centre;
            if (!flat) continue;
            ++probes;
            // The same coordinates are read in both pictures, so they must have the same size.
            EXPECT_TRUE(near(shown.pixel(x, y), centre, 2)) << x << "," << y;
        }
    }
    // The count lets the caller demand enough probes; a page with no flat place would otherwise
    // pass without one comparison.
    return probes;
}

class ReaderSmoke : public ::testing::Test {
protected:
    // A skip here also skips the test's body, so a machine without these tools reports no failure.
    void SetUp() override {
        if (!XDisplay::available()) GTEST_SKIP() << "Xvfb is not installed";
        if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) GTEST_SKIP() << "xdotool is not installed";
        ASSERT_TRUE(state.isValid() && data.isValid());
        display = std::make_unique<XDisplay>(XDisplay::WindowManager::none, state.path(), QStringLiteral("1280x800x24"));
    }
    QString file(const QString& name) const { return data.path() + QLatin1Char('/') + name; }

    // Members are destroyed in reverse order, so the display ends before the folder it was given
    // is removed.
    QTemporaryDir state;
    QTemporaryDir data;
    std::unique_ptr<XDisplay> display;
};

TEST_F(ReaderSmoke, TheBookShowsAsTheLibraryDrawsItTurnsAndFollowsItsLink) {
    const QString book = file(QStringLiteral("smoke.epub"));
    EpubBuilder builder;
    // Chapters are counted from 0 in links: 2 is the one titled "Three".
    builder.chapter("One").paragraph("The first chapter").linkTo(2, "To the third chapter");
    builder.chapter("Two").paragraph("The second chapter");
    builder.chapter("Three").paragraph("The third chapter");
    builder.write(book.toStdString());
    writeMarkNote((book + QStringLiteral(".mark")).toStdString());

    Reader reader(*display, data, QStringLiteral("/doc_epubView?path=") + book);
    ASSERT_TRUE(reader.waitForPage(0));
    const QPoint origin = reader.origin();
    const QRect box = reader.box().translated(origin);
    ASSERT_GT(box.width(), 100);
    const QImage first = grab(display->display(), QStringLiteral("smoke_epub_page0.png"));

    // The library's own page 0, scaled as the box shows it.
    setNativeLibraryFolder(QStringLiteral(IW_BIN_DIR));
    document::EPUBProvider& provider = document::EPUBProvider::instance();
    ASSERT_TRUE(provider.loadDocument(book));
    // Ignoring the aspect ratio gives exactly the box's size, so pixel (x, y) means the same place
    // in both pictures.
    const QImage library = runTask(provider.getPagePixmap(0))
                               .scaled(box.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                               .convertToFormat(QImage::Format_RGB32);
    const QImage shown = first.copy(box);
    // The mark's ink covers part of the page: probes keep clear of it.
    QImage page = library;
    const auto ink = kMarkInkBlock;
    // The ink's coordinates belong to a page of 1404 x 1872 and are scaled to the box, with 8 px
    // added on each side. In a box 702 wide, an ink edge at 100 lands on 50 and the rectangle
    // starts at 42.
    const QRect inked(ink.x0 * box.width() / 1404 - 8, ink.y0 * box.height() / 1872 - 8,
                      (ink.x1 - ink.x0) * box.width() / 1404 + 16, (ink.y1 - ink.y0) * box.height() / 1872 + 16);
    for (int y = inked.top(); y <= inked.bottom(); ++y)
        for (int x = inked.left(); x <= inked.right(); ++x) page.setPixel(x, y, qRgb(1, 2, 3));
    EXPECT_GT(compareFlatProbes(shown, page), 50);
    EXPECT_LT(qGray(shown.pixel(inked.center())), 60) << "the mark's ink on page 0";

    reader.key("Right");
    ASSERT_TRUE(reader.waitForPage(1));
    const QImage second = grab(display->display(), QStringLiteral("smoke_epub_page1.png"));
    EXPECT_NE(second.copy(box), first.copy(box));

    reader.key("Left");
    ASSERT_TRUE(reader.waitForPage(0));
    // Pages count from 0, so the pages of the first two chapters add up to the number of the third
    // chapter's first page: with one page each, 1 + 1 = 2.
    const int chapterTwo = provider.getPageByChapter(0) + provider.getPageByChapter(1);
    reader.click(origin + reader.link());
    ASSERT_TRUE(reader.waitForPage(chapterTwo)) << "the link leads to the third chapter";
    grab(display->display(), QStringLiteral("smoke_epub_chapter3.png"));
    // The provider is a single instance that outlives this test, so it is cleared before the
    // book's folder goes.
    provider.clearMuPDF();
}

TEST_F(ReaderSmoke, TheComicShowsRedThenBlueAndTheXpsItsGreenRectangle) {
    const QString comic = file(QStringLiteral("smoke.cbz"));
    // The pages differ in shape as well as colour, yet both must cover the centre of the first
    // page's box, which is the point probed twice.
    CbzBuilder().page(300, 400, 0xFF0000).page(500, 300, 0x0000FF).write(comic.toStdString());
    {
        // The block ends the comic's reader first, so the search by window name below can find
        // only the XPS reader's window.
        Reader reader(*display, data, QStringLiteral("/doc_otherView?path=") + comic);
        ASSERT_TRUE(reader.waitForPage(0));
        const QRect box = reader.box().translated(reader.origin());
        EXPECT_EQ(QColor(grab(display->display(), QStringLiteral("smoke_cbz_red.png")).pixel(box.center())), QColor(Qt::red));
        reader.key("Right");
        ASSERT_TRUE(reader.waitForPage(1));
        EXPECT_EQ(QColor(grab(display->display(), QStringLiteral("smoke_cbz_blue.png")).pixel(box.center())), QColor(Qt::blue));
    }
    const QString xps = file(QStringLiteral("smoke.xps"));
    XpsBuilder().page(816, 1056).rectangle(96, 96, 192, 96, 0x00FF00).write(xps.toStdString());
    Reader reader(*display, data, QStringLiteral("/doc_otherView?path=") + xps);
    ASSERT_TRUE(reader.waitForPage(0));
    const QRect box = reader.box().translated(reader.origin());
    const QImage screen = grab(display->display(), QStringLiteral("smoke_xps.png"));
    // The rectangle's centre: (192, 144) of 816 x 1056.
    const QPoint centre(box.x() + 192 * box.width() / 816, box.y() + 144 * box.height() / 1056);
    EXPECT_EQ(QColor(screen.pixel(centre)), QColor(0, 255, 0));
    // A point near the corner lies outside the rectangle, which starts at 96 of 816, and shows
    // that the green does not fill the page.
    EXPECT_EQ(QColor(screen.pixel(box.x() + 10, box.y() + 10)), QColor(Qt::white));
}

}  // namespace
}  // namespace iw::test
