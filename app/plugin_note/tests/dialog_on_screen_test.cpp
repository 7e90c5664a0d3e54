// The Go to Page dialog of a note window as an X server shows it when it first opens, on a bare
// server and under a window manager. The pixels come from the server's screen, not from the
// widget's own picture, so a dialog whose window was never drawn is seen as the black or stale
// rectangle a user sees.

#include <note_fixture/paged_note.h>
#include <note_fixture/temp_folder.h>
#include <test_support/x_display.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRect>
#include <gtest/gtest.h>

namespace iw::plugin_note {
namespace {

using test::XDisplay;

struct DriverAnswer {
    QRect dialog;
    QRect title;
};

std::optional<DriverAnswer> parseAnswer(const QByteArray& output) {
    const QByteArray prefix = QByteArrayLiteral("iw-driver: ok ");
    for (const QByteArray& line : output.split('\n')) {
        if (!line.startsWith(prefix)) continue;
        const QList<QByteArray> words = line.mid(prefix.size()).trimmed().split(' ');
        if (words.size() != 8) return std::nullopt;
        auto at = [&](int index) { return words[index].toInt(); };
        return DriverAnswer{QRect(at(0), at(1), at(2), at(3)), QRect(at(4), at(5), at(6), at(7))};
    }
    return std::nullopt;
}

// Pixels clearly darker than the dialog's light surface: the title's glyphs.
int inkPixels(const QImage& image) {
    int ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128) ++ink;
    return ink;
}

// How many pixels differ between two pictures of one size (all of them when the sizes differ).
qsizetype differingPixels(const QImage& one, const QImage& other) {
    if (one.size() != other.size()) return qsizetype(one.width()) * one.height();
    qsizetype differing = 0;
    for (int y = 0; y < one.height(); ++y)
        for (int x = 0; x < one.width(); ++x)
            if (one.pixel(x, y) != other.pixel(x, y)) ++differing;
    return differing;
}

TEST(DialogOnScreen, GoToPageShowsItsTextInTheFirstGrabWithAndWithoutAWindowManager) {
    if (!XDisplay::available()) GTEST_SKIP() << "Xvfb is not installed";
    const struct {
        const char* name;
        XDisplay::WindowManager manager;
    } rows[] = {{"no_window_manager", XDisplay::WindowManager::none}, {"openbox", XDisplay::WindowManager::openbox}};
    QDir().mkpath(QStringLiteral("screenshots"));
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        test::TempFolder folder;
        const QString note = QString::fromStdString(folder.file("Meeting notes.note"));
        test::PagedNotePlan plan;
        plan.pages.resize(3);
        test::buildPagedNote(plan).file.writeFile(note.toStdString());
        const QString screenPng = QString::fromStdString(folder.file("screen.png"));
        const QString titlePng = QString::fromStdString(folder.file("title.png"));

        XDisplay display(row.manager, QString::fromStdString(folder.file("x")));
        QProcess driver;
        driver.setProcessEnvironment(display.environment());
        driver.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        driver.start(QStringLiteral(IW_DIALOG_GRAB_DRIVER), {note, screenPng, titlePng});
        ASSERT_TRUE(driver.waitForFinished(120000)) << "the driver hung";
        const QByteArray output = driver.readAllStandardOutput();
        const std::optional<DriverAnswer> answer = parseAnswer(output);
        ASSERT_TRUE(answer) << output.toStdString();

        const QImage screen(screenPng);
        ASSERT_FALSE(screen.isNull());
        QFile::remove(QStringLiteral("screenshots/page_jump_dialog_%1.png").arg(QLatin1String(row.name)));
        QFile::copy(screenPng, QStringLiteral("screenshots/page_jump_dialog_%1.png").arg(QLatin1String(row.name)));
        ASSERT_TRUE(screen.rect().contains(answer->title)) << "the title lies on the screen";

        const QImage title = QImage(titlePng).convertToFormat(QImage::Format_RGB32);
        const QImage shown = screen.copy(answer->title).convertToFormat(QImage::Format_RGB32);
        EXPECT_GT(inkPixels(title), 20) << "the title has text to look for";
        EXPECT_EQ(differingPixels(shown, title), 0) << "the screen shows the title as the dialog painted it";
        const QImage dialog = screen.copy(answer->dialog);
        EXPECT_LT(inkPixels(dialog), dialog.width() * dialog.height() / 4) << "the dialog is not a dark rectangle";
    }
}

}  // namespace
}  // namespace iw::plugin_note
