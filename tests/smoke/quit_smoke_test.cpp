// Each way a user ends the program ends it with status 0, nothing alarming on its error output,
// and stores and a database that the next start opens as they were left.

#include "fake_cloud/fake_cloud.h"
#include "lib_base/app_config.h"
#include "lib_base/auth_service.h"
#include "lib_base/key_value_store.h"
#include "lib_base/settings_service.h"
#include "multi_window/multi_window_host.h"
#include "program_run.h"
#include "test_support/run_task.h"
#include "test_support/wait_until.h"
#include "test_support/x_display.h"
#include "x_actions.h"

#include <QDeadlineTimer>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <initializer_list>
#include <memory>

namespace iw::test {
namespace {

using namespace std::chrono_literals;

constexpr auto kQuitBound = 30s;
// Cut off before isLogin, so that it counts the first frames of signed-in and signed-out starts
// alike.
const QString kFirstFrame = QStringLiteral("main first frame route=/");

// The first two go through the X display and need a window or a tray icon there; the last two are
// signals sent straight to the process.
enum class Quit { closeWindow, trayExit, terminate, interrupt };

// The defaults describe a signed-out start with nothing pending. The last two flags go together
// with signedIn, since runCases sets up the cloud's faults only for a signed-in case.
struct QuitCase {
    const char* name;
    Quit how;
    bool signedIn = false;
    bool requestWaiting = false;  // the quit comes while the tablet-binding check waits for the cloud
    bool signedOutFirst = false;  // the cloud ends the session before the quit
};

// Call this before the program starts on the folder. The user must be the one the token was issued
// for in the fake cloud.
void signIn(const QTemporaryDir& data, const QString& token, std::int64_t userId) {
    auto users = runTask(KeyValueStore::open(usersStoreName, appSupport(data), AppConfig::text(config_keys::storePassword)));
    users->write(auth_keys::token, token.toStdString());
    users->write(auth_keys::user, StoreJson{{"userId", userId}});
    // The write returns before the data is on disk, and the program reads it from there.
    runTask(users->lastSave().wait());
    KeyValueStore::forgetOpenStoresForTests();
}

// Opens the store anew on each call, because it is the program, another process, that changes it.
// A missing token and one that is not a string both count as signed out.
std::optional<std::string> storedToken(const QTemporaryDir& data) {
    auto users = runTask(KeyValueStore::open(usersStoreName, appSupport(data), AppConfig::text(config_keys::storePassword)));
    const std::optional<StoreJson> token = users->read(auth_keys::token);
    KeyValueStore::forgetOpenStoresForTests();
    if (!token || !token->is_string()) return std::nullopt;
    return token->get<std::string>();
}

void expectQuietErrors(const QString& errors, const char* name) {
    // The comparison minds upper and lower case, so "ERROR" does not match an ordinary "error";
    // the other texts are those of sanitizer reports.
    for (const char* alarming : {"ERROR", "runtime error", "AddressSanitizer", "LeakSanitizer"})
        EXPECT_FALSE(errors.contains(QLatin1String(alarming))) << name << ": " << errors.toStdString();
}

// Each test gets an X server of its own, and one process object serves all its starts, so a run
// must have ended before the next start.
class ProgramQuit : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip here also skips the test's body, but TearDown still runs; it touches only the
        // process, which is then not running.
        if (!XDisplay::available()) GTEST_SKIP() << "Xvfb is not installed";
        display_ = std::make_unique<XDisplay>(XDisplay::WindowManager::none, state_.path());
        shown_ = display_->display();
    }
    void TearDown() override {
        // An ASSERT that fails halfway can leave the program running; it is ended here, while its
        // display still exists.
        if (program_.state() != QProcess::NotRunning) {
            program_.kill();
            program_.waitForFinished();
        }
    }

    void start(const QTemporaryDir& data, const ProgramOptions& options) {
        ProgramOptions separate = options;
        // waitForEnd reads the error output, so the channel is set here whatever the caller's
        // options say.
        separate.channels = QProcess::SeparateChannels;
        // Starts on the same folder share the day's log, so an old frame must not pass for the new
        // one: a second start finds one frame and waits for two.
        const qsizetype framesBefore = logText(data).count(kFirstFrame);
        startProgram(program_, data, {}, separate);
        ASSERT_TRUE(program_.waitForStarted());
        ASSERT_TRUE(waitUntil(
            [&] { return logText(data).count(kFirstFrame) > framesBefore || program_.state() != QProcess::Running; },
            kStartBound))
            << "no first frame";
        // The wait also ends when the program does, so this tells a window that is up from a start
        // that died.
        ASSERT_EQ(program_.state(), QProcess::Running) << program_.readAllStandardError().toStdString();
    }

    // Only asks for the end and does not wait for it; waitForEnd must follow, except where the
    // close merely hides the window.
    void quit(Quit how) {
        switch (how) {
        case Quit::closeWindow:
            ASSERT_TRUE(askWindowsToClose(shown_, program_.processId())) << "no window to close";
            break;
        case Quit::trayExit:
            ASSERT_TRUE(pickLastTrayMenuItem(shown_, program_.processId())) << "no icon in the tray";
            break;
        case Quit::terminate: ::kill(static_cast<pid_t>(program_.processId()), SIGTERM); break;
        case Quit::interrupt: ::kill(static_cast<pid_t>(program_.processId()), SIGINT); break;
        }
    }

    // The program's status and what it wrote on its error output. The wait runs this process's
    // events, so that a call it made to the program (the host's "close") goes out.
    std::pair<int, QString> waitForEnd() {
        QString errors;
        QDeadlineTimer deadline(kQuitBound);
        while (program_.state() != QProcess::NotRunning && !deadline.hasExpired()) {
            // Short waits let the error output be collected as it comes; the read after the loop
            // takes what was written between the last round and the end.
            waitUntil([&] { return program_.state() == QProcess::NotRunning; }, 50ms);
            errors += QString::fromUtf8(program_.readAllStandardError());
        }
        errors += QString::fromUtf8(program_.readAllStandardError());
        // The negative values cannot be mistaken for an exit code, which lies between 0 and 255
        // here, so a check for 0 covers a hang and a crash as well.
        if (program_.state() != QProcess::NotRunning) return {-1, errors + QStringLiteral("\n(still running)")};
        if (program_.exitStatus() != QProcess::NormalExit) return {-2, errors + QStringLiteral("\n(crashed)")};
        return {program_.exitCode(), errors};
    }

    // Runs each case on a fresh data folder, with a system tray for the program's icon.
    void runCases(std::initializer_list<QuitCase> cases) {
        // One tray serves all cases and is up before the first program, whose icon needs a place
        // to go.
        XTray tray;
        ASSERT_TRUE(tray.start(shown_)) << "the system tray did not start";
        for (const QuitCase& each : cases) {
            QTemporaryDir data;
            ASSERT_TRUE(data.isValid());
            markWelcomeSeen(data);
            fake_cloud::FakeCloud cloud;
            ProgramOptions options;
            options.display = shown_;
            // The program's requests go to this case's own fake cloud, so no case sees another's
            // faults or users.
            options.configEntries << QStringLiteral("\"api.prodComUrl\": \"%1\"").arg(cloud.baseUrl());
            if (each.signedIn) {
                std::string token;
                cloud.withModel([&](fake_cloud::CloudModel& model) {
                    model.seedSyncRoots();
                    model.addUser({.userId = 42});
                    // The token comes from the cloud's own model, so the cloud knows it when the
                    // program presents it.
                    token = model.issueToken(42);
                });
                signIn(data, QString::fromStdString(token), 42);
                // The request is accepted but gets no answer until releaseStalled.
                if (each.requestWaiting) cloud.setFault("POST", "equipment/bind/status", {.stall = true}, fake_cloud::Times::always);
                // The same request is answered with an error code instead, upon which the program
                // is expected to drop its token.
                if (each.signedOutFirst)
                    cloud.setFault("POST", "equipment/bind/status", {.body = R"({"success":false,"errorCode":"S0016"})"},
                                   fake_cloud::Times::always);
            }
            start(data, options);
            if (each.requestWaiting) {
                // Quitting before the request has reached the cloud would test an ordinary quit,
                // so the stalled request is awaited first.
                const bool waiting = waitUntil([&] { return cloud.stalledCount() > 0; }, 30s);
                std::string asked;
                for (const RecordedRequest& request : cloud.requests()) asked += request.method + " " + request.path + "\n";
                EXPECT_TRUE(waiting) << each.name << ": nothing waits; the cloud was asked:\n" << asked << "log:\n"
                                     << logText(data).split(QLatin1Char('\n')).mid(-60).join(QLatin1Char('\n')).toStdString();
            }
            if (each.signedOutFirst) {
                // The sign-out is seen from the store on disk, so the quit comes only after the
                // token is gone from there.
                EXPECT_TRUE(waitUntil([&] { return !storedToken(data); }, 30s)) << each.name << ": still signed in";
            }
            quit(each.how);
            const auto [status, errors] = waitForEnd();
            EXPECT_EQ(status, 0) << each.name << ": " << errors.toStdString() << "\nlog:\n"
                                 << logText(data).split(QLatin1Char('\n')).mid(-40).join(QLatin1Char('\n')).toStdString();
            expectQuietErrors(errors, each.name);
            // Released only after the end has been checked, so that the program had to quit
            // without the answer.
            if (each.requestWaiting) cloud.releaseStalled();

            // The next start finds the stores and the database as they were left.
            start(data, options);
            // A token is expected unless the case never signed in or the cloud ended the session:
            // the quit itself must neither lose it nor bring it back.
            EXPECT_EQ(storedToken(data).has_value(), each.signedIn && !each.signedOutFirst) << each.name;
            quit(Quit::terminate);
            const auto [again, againErrors] = waitForEnd();
            EXPECT_EQ(again, 0) << each.name << " (next start): " << againErrors.toStdString();
        }
    }

    // Members are destroyed in reverse order: the process goes first, then the display, and last
    // the folder that the X server was given.
    QTemporaryDir state_;
    std::unique_ptr<XDisplay> display_;
    QString shown_;  // the display's name, for DISPLAY
    QProcess program_;
};

// In the cases, "true, true" stands for signed in with a request waiting, and "true, false, true"
// for signed in and then signed out by the cloud.
TEST_F(ProgramQuit, EveryWayOfQuittingEndsWithZeroAndTheNextStartOpensWhatWasLeft) {
    // Closing the window has a test of its own, below.
    runCases({
        {"the tray's Exit", Quit::trayExit},
        {"SIGTERM", Quit::terminate},
        {"SIGINT", Quit::interrupt},
        {"SIGTERM while a request waits for the cloud", Quit::terminate, true, true},
        {"the tray's Exit while a request waits for the cloud", Quit::trayExit, true, true},
        {"signed out by the cloud, then the tray's Exit", Quit::trayExit, true, false, true},
    });
}

// While a tray shows the program's icon, the window system's close only hides the window (the
// program stays, as in the tray); the host's "close" ends it. Without a tray the close quits
// (host_smoke_test).
TEST_F(ProgramQuit, TwentyClosesInARowHideTheWindowAndTheHostsCloseEndsTheProgram) {
    XTray tray;
    ASSERT_TRUE(tray.start(shown_)) << "the system tray did not start";
    // All twenty rounds share this folder, so each start also opens what the round before left
    // behind.
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    markWelcomeSeen(data);
    for (int round = 1; round <= 20; ++round) {
        ProgramOptions options;
        options.display = shown_;
        start(data, options);
        quit(Quit::closeWindow);
        // A hidden window is one no longer mapped. An ended program has none either, which is why
        // the next check asks that it still runs.
        ASSERT_TRUE(waitUntil([&] { return !hasMappedWindow(shown_, program_.processId()); }, kQuitBound))
            << "round " << round << ": the close hides the window";
        ASSERT_EQ(program_.state(), QProcess::Running) << "round " << round << ": the close only hides the window";
        // Number 0 is the main window. The call goes out while waitForEnd runs this process's
        // events.
        multi_window::MultiWindowHost::instance().closeWindow(0);
        const auto [status, errors] = waitForEnd();
        // An ASSERT, since the next round can only start once this one's program has ended.
        ASSERT_EQ(status, 0) << "round " << round << ": " << errors.toStdString() << "\nlog:\n"
                             << logText(data).split(QLatin1Char('\n')).mid(-40).join(QLatin1Char('\n')).toStdString();
        expectQuietErrors(errors, "closing the window");
    }
}

}  // namespace
}  // namespace iw::test
