// The program as the user starts it, on a private Xvfb (1920 x 1080, no window manager): one
// instance, a second start's arguments handed to it, the window where it was left, a close
// request that hides the window while a system tray shows the program's icon and ends the
// program where none does, the host's "close" that ends the program, and the crash report of a
// killed program.

#include "multi_window/multi_window_host.h"
#include "note_fixture/paged_note.h"
#include "program_run.h"
#include "registry/registry.h"
#include "shared_prefs/shared_preferences.h"
#include "test_support/wait_until.h"
#include "test_support/x_display.h"
#include "x_actions.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>

namespace iw::test {
namespace {

using namespace std::chrono_literals;

constexpr int kHandOverBoundMs = 5000;
const QString kFirstFrame = QStringLiteral("main first frame route=/");
const QString kWindowTitle = QStringLiteral("^Inkwarden Tandro$");

using Placement = std::map<std::u16string, std::int32_t>;

// The placement the program stored in its data folder's user hive.
std::optional<Placement> storedPlacement(const QTemporaryDir& data) {
    const QByteArray own = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", data.path().toUtf8());
    std::optional<Placement> placement;
    registry::Key key;
    if (registry::Key::root(registry::Hive::kCurrentUser)
            .open(u"Software\\Inkwarden\\InkwardenTandro\\Window", registry::kRead, key) == registry::kSuccess) {
        placement.emplace();
        for (const std::u16string name : {u"X", u"Y", u"Width", u"Height", u"MonitorCount"}) {
            registry::Value value;
            if (key.queryValue(name, value) != registry::kSuccess || value.data.size() != 4) continue;
            std::uint32_t number = 0;
            for (int i = 0; i < 4; ++i) number |= std::uint32_t(value.data[i]) << (8 * i);
            (*placement)[name] = static_cast<std::int32_t>(number);
        }
    }
    qputenv("XDG_DATA_HOME", own);
    return placement;
}

// The placement stored for a window at the rectangle on the one screen.
Placement placementOf(const QRect& rect) {
    return {{u"X", rect.x()}, {u"Y", rect.y()}, {u"Width", rect.width()}, {u"Height", rect.height()}, {u"MonitorCount", 1}};
}

class HostSmoke : public ::testing::Test {
protected:
    void SetUp() override {
        if (!XDisplay::available()) GTEST_SKIP() << "Xvfb is not installed";
        display_ = std::make_unique<XDisplay>(XDisplay::WindowManager::none, state_.path(), QStringLiteral("1920x1080x24"));
        options_.display = display_->display();
        options_.channels = QProcess::SeparateChannels;
    }
    void TearDown() override {
        // Note windows the program opened, then every program this test started.
        for (int id = 1; id <= 8; ++id) {
            if (QFileInfo::exists(multi_window::MultiWindowHost::serverName(id)))
                multi_window::MultiWindowHost::instance().closeWindow(id);
        }
        for (auto& program : programs_) {
            if (program->state() == QProcess::NotRunning) continue;
            program->kill();
            program->waitForFinished();
        }
    }

    QProcess& start(const QTemporaryDir& data, const QStringList& arguments = {}) {
        auto& program = *programs_.emplace_back(std::make_unique<QProcess>());
        startProgram(program, data, arguments, options_);
        EXPECT_TRUE(program.waitForStarted());
        return program;
    }
    QProcess& startMain(const QTemporaryDir& data) {
        const qsizetype framesBefore = logText(data).count(kFirstFrame);
        QProcess& program = start(data);
        EXPECT_TRUE(waitUntil(
            [&] { return logText(data).count(kFirstFrame) > framesBefore || program.state() != QProcess::Running; },
            kStartBound))
            << "no first frame";
        EXPECT_EQ(program.state(), QProcess::Running) << program.readAllStandardError().toStdString();
        return program;
    }
    // A main start past the welcome whose home controller is ready (the tray's icon set): the
    // program and its window's id; no program when it did not come up.
    std::pair<QProcess*, QString> startReady(const QTemporaryDir& data) {
        markWelcomeSeen(data);
        QProcess& program = startMain(data);
        if (program.state() != QProcess::Running) return {nullptr, {}};
        const QString window = QString::fromUtf8(xdotool(options_.display, {"search", "--sync", "--name", kWindowTitle})).trimmed();
        EXPECT_TRUE(waitUntil([&] { return logText(data).contains(QStringLiteral("HomeLogic onReady")); }, kStartBound))
            << "the home controller is ready";
        return {&program, window};
    }
    // Moves and sizes the window; true once the program stored that placement.
    bool place(const QTemporaryDir& data, const QString& window, const QRect& rect) {
        xdotool(options_.display, {"windowmove", "--sync", window, QString::number(rect.x()), QString::number(rect.y())});
        xdotool(options_.display, {"windowsize", "--sync", window, QString::number(rect.width()), QString::number(rect.height())});
        return waitUntil([&] { return storedPlacement(data) == placementOf(rect); }, 20s);
    }
    // A start that finds the instance: its status, and whether it ended within the bound.
    std::pair<int, bool> handOver(const QTemporaryDir& data, const QStringList& arguments) {
        QProcess& second = start(data, arguments);
        QElapsedTimer took;
        took.start();
        const bool ended = second.waitForFinished(kHandOverBoundMs + 5000);
        return {second.exitCode(), ended && second.exitStatus() == QProcess::NormalExit && took.elapsed() <= kHandOverBoundMs};
    }
    // The program's visible main window (a note window it opened has a title of its own).
    bool ends(QProcess& program, int status) {
        const bool ended = waitUntil([&] { return program.state() == QProcess::NotRunning; }, 30s);
        return ended && program.exitStatus() == QProcess::NormalExit && program.exitCode() == status;
    }

    QTemporaryDir state_;
    std::unique_ptr<XDisplay> display_;
    ProgramOptions options_;
    std::vector<std::unique_ptr<QProcess>> programs_;
};

TEST_F(HostSmoke, OneInstanceTakesEveryHandOverAndItsWindowStaysWhereItWasLeft) {
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    const QString folder = data.path() + QStringLiteral("/My Notes");
    QDir().mkpath(folder);
    const QString note = folder + QStringLiteral("/a b é.note");
    PagedNotePlan plan;
    plan.pages.resize(2);
    buildPagedNote(plan).file.writeFile(note.toStdString());
    markWelcomeSeen(data);

    QProcess& first = startMain(data);
    ASSERT_EQ(first.state(), QProcess::Running);
    EXPECT_TRUE(first.readAllStandardError().contains("host: 22 plugins registered: AutoUpdaterPluginCApi, "))
        << "the main window's plugins";
    const QString window = QString::fromUtf8(xdotool(options_.display, {"search", "--sync", "--name", kWindowTitle})).trimmed();
    ASSERT_FALSE(window.isEmpty());
    WindowGeometry opened = geometryOf(options_.display, window);
    EXPECT_EQ(QRect(opened.x, opened.y, opened.width, opened.height), QRect(320, 110, 1280, 860)) << "centred, 1280 x 860";

    xdotool(options_.display, {"windowmove", "--sync", window, "100", "80"});
    const Placement moved{{u"X", 100}, {u"Y", 80}, {u"Width", 1280}, {u"Height", 860}, {u"MonitorCount", 1}};
    EXPECT_TRUE(waitUntil([&] { return storedPlacement(data) == moved; }, 20s)) << "the move is stored";

    // A second start without arguments, then one with a note.
    EXPECT_EQ(handOver(data, {}), std::make_pair(1, true));
    EXPECT_TRUE(waitUntil([&] { return logText(data).contains(QStringLiteral("Received file path: \n")); }, 20s));
    EXPECT_EQ(handOver(data, {note}), std::make_pair(1, true));
    const QString received = QStringLiteral("Received file path: \"") + note + QLatin1Char('"');
    EXPECT_TRUE(waitUntil([&] { return logText(data).contains(received); }, 20s)) << received.toStdString();
    EXPECT_TRUE(waitUntil([&] { return logText(data).contains(QStringLiteral("note opened: page 1 of 2")); }, 60s))
        << "the handed-over note opens";

    // The host's close ends the program through its quit; the next start opens where it was left.
    multi_window::MultiWindowHost::instance().closeWindow(0);
    EXPECT_TRUE(ends(first, 0)) << first.readAllStandardError().toStdString();
    QProcess& next = startMain(data);
    const QString again = QString::fromUtf8(xdotool(options_.display, {"search", "--sync", "--name", kWindowTitle})).trimmed();
    opened = geometryOf(options_.display, again);
    EXPECT_EQ(QPoint(opened.x, opened.y), QPoint(100, 80));
    multi_window::MultiWindowHost::instance().closeWindow(0);
    EXPECT_TRUE(ends(next, 0));
}

// With a tray to bring the window back, a close request as a window manager sends it hides the
// window; the next start shows it.
TEST_F(HostSmoke, WithATrayACloseRequestHidesTheWindowAndTheNextStartShowsIt) {
    XTray tray;
    ASSERT_TRUE(tray.start(options_.display)) << "the system tray did not start";
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    const auto [started, window] = startReady(data);
    ASSERT_NE(started, nullptr);
    QProcess& first = *started;
    const Placement moved = placementOf(QRect(100, 80, 1280, 860));
    ASSERT_TRUE(place(data, window, QRect(100, 80, 1280, 860)));

    ASSERT_TRUE(askWindowsToClose(options_.display, first.processId()));
    EXPECT_TRUE(waitUntil([&] { return !hasMappedWindow(options_.display, first.processId()); }, 20s)) << "the window is unmapped";
    EXPECT_EQ(first.state(), QProcess::Running);
    EXPECT_EQ(storedPlacement(data), moved);
    EXPECT_EQ(handOver(data, {}), std::make_pair(1, true));
    EXPECT_TRUE(waitUntil([&] { return hasMappedWindow(options_.display, first.processId()); }, 20s)) << "shown again";

    multi_window::MultiWindowHost::instance().closeWindow(0);
    EXPECT_TRUE(ends(first, 0));
}

// Where no tray shows the program's icon, nothing on the screen could end a hidden program: the
// close request quits as the tray's Exit does, with the window's bounds saved.
TEST_F(HostSmoke, WithoutATrayACloseRequestEndsTheProgramWithZeroAndSavesTheWindowsBounds) {
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    const auto [started, window] = startReady(data);
    ASSERT_NE(started, nullptr);
    QProcess& program = *started;
    ASSERT_TRUE(place(data, window, QRect(140, 90, 1100, 700))) << "the move and resize are stored";
    const WindowGeometry shown = geometryOf(options_.display, window);

    ASSERT_TRUE(askWindowsToClose(options_.display, program.processId()));
    QElapsedTimer took;
    took.start();
    ASSERT_TRUE(waitUntil([&] { return program.state() == QProcess::NotRunning; }, 30s)) << "the close ends the program";
    EXPECT_LE(took.elapsed(), 5000) << "within 5 s";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
    EXPECT_EQ(storedPlacement(data), placementOf(QRect(140, 90, 1100, 700)));
    const prefs::SharedPreferences bounds(appSupport(data) + QStringLiteral("/shared_preferences.json"));
    EXPECT_EQ(QRectF(bounds.getDouble(QStringLiteral("window_x")).value_or(-1), bounds.getDouble(QStringLiteral("window_y")).value_or(-1),
                     bounds.getDouble(QStringLiteral("window_width")).value_or(-1),
                     bounds.getDouble(QStringLiteral("window_height")).value_or(-1)),
              QRectF(shown.x, shown.y, shown.width, shown.height))
        << "the quit's window bounds";
}

TEST_F(HostSmoke, FiveStartsAtOnceLeaveOneInstanceThatGetsTheOtherFoursArguments) {
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    std::vector<QProcess*> starts;
    for (int i = 1; i <= 5; ++i) starts.push_back(&start(data, {QStringLiteral("/absent/start %1.note").arg(i)}));
    QProcess* instance = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] {
            int ended = 0;
            for (QProcess* each : starts) ended += each->state() == QProcess::NotRunning;
            return ended == 4;
        },
        kStartBound))
        << "four starts end";
    for (int i = 0; i < 5; ++i) {
        if (starts[i]->state() != QProcess::NotRunning) {
            instance = starts[i];
            continue;
        }
        EXPECT_EQ(starts[i]->exitStatus(), QProcess::NormalExit) << i + 1;
        EXPECT_EQ(starts[i]->exitCode(), 1) << i + 1;
    }
    ASSERT_NE(instance, nullptr);
    const int kept = int(std::find(starts.begin(), starts.end(), instance) - starts.begin()) + 1;
    for (int i = 1; i <= 5; ++i) {
        if (i == kept) continue;
        const QString received = QStringLiteral("hand-over received: \"/absent/start %1.note\"").arg(i);
        EXPECT_TRUE(waitUntil([&] { return logText(data).contains(received); }, kStartBound)) << received.toStdString();
    }
    EXPECT_EQ(logText(data).count(QStringLiteral("hand-over received: ")), 4);
    multi_window::MultiWindowHost::instance().closeWindow(0);
    EXPECT_TRUE(ends(*instance, 0));
}

TEST_F(HostSmoke, AProgramKilledByAbortLeavesOneReportInItsLogFolder) {
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    QProcess& program = startMain(data);
    ASSERT_EQ(program.state(), QProcess::Running);
    const QDir logFolder(appSupport(data) + QStringLiteral("/log"));
    ASSERT_EQ(::kill(pid_t(program.processId()), SIGABRT), 0);
    ASSERT_TRUE(waitUntil([&] { return program.state() == QProcess::NotRunning; }, 30s));
    EXPECT_EQ(program.exitStatus(), QProcess::CrashExit);
    const QStringList reports = logFolder.entryList({QStringLiteral("crash_*.txt")}, QDir::Files);
    ASSERT_EQ(reports.size(), 1) << logFolder.entryList().join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^crash_\\d{8}_\\d{6}\\.txt$")).match(reports[0]).hasMatch());
    QFile report(logFolder.filePath(reports[0]));
    ASSERT_TRUE(report.open(QIODevice::ReadOnly));
    EXPECT_TRUE(report.readAll().startsWith("=== Linux Signal Crash Report ===\nSignal: 6\nSignal Name: SIGABRT (Abort)\n"));
}

}  // namespace
}  // namespace iw::test
