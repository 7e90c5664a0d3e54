// The photo pages as a user meets them: the program's window (its route table and theme) on a
// private X server showing "/knowledge_base/take_photo", which no control of the program opens.
// The library button, the path of a painted photo typed into the picker; the photo under the
// glowing frame while its text is read, then the sheet with the two lines (checked by pixels:
// the text's box bright, the rest dimmed); the whole text selected from the menu of a right
// click and made a new entry, which the app database keeps.

#include "lib_base/app_config.h"
#include "program_run.h"
#include "test_support/painted_text.h"
#include "test_support/sqlcipher_lines.h"
#include "test_support/wait_until.h"
#include "test_support/x_display.h"
#include "x_actions.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>

namespace iw::test {
namespace {

using namespace std::chrono_literals;

constexpr auto kShowBound = 60s;

bool dim(const QColor& colour) { return qGray(colour.rgb()) < 140; }
bool bright(const QColor& colour) { return qGray(colour.rgb()) > 240; }
// The glowing frame's line is coloured, nothing else at the window's edge is.
bool coloured(const QColor& colour) {
    return std::max({colour.red(), colour.green(), colour.blue()}) - std::min({colour.red(), colour.green(), colour.blue()}) > 60;
}

// The driver's window on the display and what it reports, by kind: the numbers of its latest line.
class PhotoDriver {
public:
    PhotoDriver(const XDisplay& display, const QTemporaryDir& data) {
        startProgram(process_, data, {},
                     {.display = display.display(), .channels = QProcess::ForwardedErrorChannel,
                      .configEntries = {QStringLiteral("\"nativeLibraries.folder\": \"%1\"").arg(QStringLiteral(IW_BIN_DIR))},
                      .executable = QStringLiteral(IW_PHOTO_DRIVER)});
        EXPECT_TRUE(process_.waitForStarted());
    }
    ~PhotoDriver() {
        process_.kill();
        process_.waitForFinished();
    }
    qint64 pid() const { return process_.processId(); }
    // Ends the driver as the system does at shutdown.
    bool terminate() {
        ::kill(static_cast<pid_t>(process_.processId()), SIGTERM);
        return process_.waitForFinished(30000);
    }
    // The words of the kind's latest report once it satisfies `accepts`; empty when none does in time.
    QStringList waitFor(const QString& kind, const std::function<bool(const QStringList&)>& accepts = {}) {
        const QDeadlineTimer bound(kShowBound);
        while (!bound.hasExpired() && process_.state() == QProcess::Running) {
            read();
            const auto latest = latest_.find(kind);
            if (latest != latest_.end() && (!accepts || accepts(latest->second))) return latest->second;
            process_.waitForReadyRead(50);
        }
        ADD_FAILURE() << "no report of " << kind.toStdString();
        return {};
    }

private:
    void read() {
        pending_ += QString::fromUtf8(process_.readAllStandardOutput());
        for (qsizetype end = pending_.indexOf(u'\n'); end >= 0; end = pending_.indexOf(u'\n')) {
            QStringList words = pending_.left(end).split(u' ', Qt::SkipEmptyParts);
            pending_.remove(0, end + 1);
            if (words.size() < 2 || words[0] != QLatin1String("iw-driver:")) continue;
            const QString kind = words[1];
            latest_[kind] = words.mid(2);
        }
    }

    QProcess process_;
    QString pending_;
    std::map<QString, QStringList> latest_;
};

QPoint pointOf(const QStringList& words, int index = 0) { return {words.value(2 * index).toInt(), words.value(2 * index + 1).toInt()}; }

TEST(PhotoSmoke, APickedPhotosTextBecomesANewEntry) {
    if (!XDisplay::available()) GTEST_SKIP() << "Xvfb is not installed";
    QTemporaryDir state;
    QTemporaryDir data;
    QTemporaryDir files;
    ASSERT_TRUE(state.isValid() && data.isValid() && files.isValid());
    const QString photo = files.filePath(QStringLiteral("page.png"));
    ASSERT_TRUE(savePaintedLines(photo, {1200, 900}, {QStringLiteral("Knowledge base"), QStringLiteral("Second line here")}));
    markWelcomeSeen(data);
    XDisplay display(XDisplay::WindowManager::none, state.path(), QStringLiteral("1280x800x24"));
    const QString screen = display.display();
    PhotoDriver driver(display, data);

    const QStringList album = driver.waitFor(QStringLiteral("album"));
    ASSERT_FALSE(album.isEmpty());
    const QString window = QString::fromLatin1(xdotool(screen, {"search", "--sync", "--name", "^Inkwarden Tandro$"}).split('\n').value(0));
    ASSERT_FALSE(window.isEmpty());
    const WindowGeometry place = geometryOf(screen, window);
    const auto grab = [&](const char* name) { return grabScreen(screen, QStringLiteral("photo_%1.png").arg(QLatin1String(name))); };

    // The picker: the photo's path typed into its name field; it closes on Enter. A click that
    // opens nothing is given again where the button is now, as a user would: the first report
    // can come while the page still slides in, or before the window takes input. The open
    // picker is modal, so a later click cannot open a second one.
    QStringList pickers;
    ASSERT_TRUE(waitUntil([&] {
        const QPoint button = pointOf(driver.waitFor(QStringLiteral("album")));
        click(screen, button.x(), button.y());
        return waitUntil([&] { return (pickers = dialogsOf(screen, driver.pid(), window)).size() == 1; }, 5s);
    }, kShowBound));
    xdotool(screen, {"windowfocus", "--sync", pickers.front()});
    ASSERT_FALSE(driver.waitFor(QStringLiteral("picker")).isEmpty()) << "the picker's name field takes the keys";
    xdotool(screen, {"type", "--delay", "20", photo});
    ASSERT_FALSE(driver.waitFor(QStringLiteral("picker"), [&](const QStringList& words) { return words.mid(1).join(u' ') == photo; })
                     .isEmpty());
    grab("picker");
    xdotool(screen, {"key", "Return"});
    ASSERT_TRUE(waitUntil([&] { return dialogsOf(screen, driver.pid(), window).isEmpty(); }, kShowBound)) << "the picker closes";

    // The photo under the glowing frame while its text is read: the frame's line 10 wide, 5 in
    // from the window's edge; the photo's blank lower part dull.
    ASSERT_FALSE(driver.waitFor(QStringLiteral("loading")).isEmpty());
    const QPoint middle(place.x + place.width / 2, place.y + place.height / 2);
    const double scale = std::min(place.width / 1200.0, place.height / 900.0);
    const QPoint blank(middle.x(), middle.y() + static_cast<int>(300 * scale));
    QImage loading;
    EXPECT_TRUE(waitUntil([&] {
        loading = grab("loading");
        return coloured(loading.pixelColor(place.x + 8, middle.y())) && std::abs(qGray(loading.pixel(blank)) - 204) <= 12;
    }, kShowBound)) << "the frame's left edge " << qGray(loading.pixel(place.x + 8, middle.y())) << ", the photo's blank part "
             << qGray(loading.pixel(blank));

    // The sheet with the two lines: its text's box bright right of the short lines, the photo
    // above it dimmed by the sheet's barrier.
    const QStringList sheet = driver.waitFor(QStringLiteral("sheet"));
    ASSERT_EQ(sheet.size(), 4);
    const QRect text(sheet[0].toInt(), sheet[1].toInt(), sheet[2].toInt(), sheet[3].toInt());
    // The sheet slides in over the photo.
    QImage shown;
    waitUntil([&] {
        shown = grab("sheet");
        return bright(shown.pixelColor(text.right() - 40, text.top() + 40)) && dim(shown.pixelColor(middle.x(), text.top() - 100)) &&
               dim(shown.pixelColor(place.x + 30, middle.y()));
    }, kShowBound);
    EXPECT_TRUE(bright(shown.pixelColor(text.right() - 40, text.top() + 40))) << "the text's box";
    EXPECT_TRUE(dim(shown.pixelColor(middle.x(), text.top() - 100))) << "the photo above the sheet";
    EXPECT_TRUE(dim(shown.pixelColor(place.x + 30, middle.y()))) << "the backdrop left of the photo";

    // A right click in the text: the menu of no selection, whose one item selects all; again:
    // the three items, the third makes the new entry.
    const auto rightClickInText = [&] {
        xdotool(screen, {"mousemove", "--sync", QString::number(text.center().x()), QString::number(text.center().y())});
        QThread::msleep(300);
        xdotool(screen, {"click", "3"});
    };
    rightClickInText();
    const QStringList unselected = driver.waitFor(QStringLiteral("menu"), [](const QStringList& words) { return words.size() == 2; });
    ASSERT_EQ(unselected.size(), 2);
    click(screen, pointOf(unselected).x(), pointOf(unselected).y());
    rightClickInText();
    const QStringList selected = driver.waitFor(QStringLiteral("menu"), [](const QStringList& words) { return words.size() == 6; });
    ASSERT_EQ(selected.size(), 6);
    grab("menu");
    click(screen, pointOf(selected, 2).x(), pointOf(selected, 2).y());

    // The new-entry dialog holding the text, confirmed.
    const QStringList confirm = driver.waitFor(QStringLiteral("dialog"), [](const QStringList& words) { return words.size() == 2; });
    ASSERT_EQ(confirm.size(), 2);
    QThread::msleep(300);
    grab("new_entry");
    click(screen, pointOf(confirm).x(), pointOf(confirm).y());
    ASSERT_FALSE(driver.waitFor(QStringLiteral("dialog"), [](const QStringList& words) { return words == QStringList{"closed"}; }).isEmpty());

    ASSERT_TRUE(driver.terminate());
    const QString database = appSupport(data) + QStringLiteral("/default/en_inkwarden.db");
    EXPECT_EQ(sqlcipherLines(database, AppConfig::text("database.passphrase").toUtf8(),
                             QStringLiteral("SELECT replace(content, char(10), '/'), source_type, knowledge_base_unique_attribute FROM knowledge;")),
              QStringList{QStringLiteral("Knowledge base/Second line here|4|")})
        << "type 4, in the default base the home shows";
}

}  // namespace
}  // namespace iw::test
