// The real program's message dialogs as a user sees them: on a private X server that is bare,
// managed by openbox or composited by xcompmgr, the first-run sync folder question after a
// sign-in typed into the window, and the password question of an encrypted PDF. The screen is
// read from the X server's root window, never from the dialog's own window, and compared with
// the dialog's own render, which the dialog probe preloaded into the program writes with the
// dialog's place on the screen.

#include "fake_cloud/fake_cloud.h"
#include "lib_base/app_config.h"
#include "lib_base/key_value_store.h"
#include "lib_base/settings_service.h"
#include "pdf_fixture/pdf_builder.h"
#include "probed_dialog.h"
#include "program_run.h"
#include "sign_in_account.h"
#include "test_support/qt_printers.h"
#include "test_support/wait_until.h"
#include "test_support/x_display.h"
#include "x_actions.h"

#include <QDir>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>
#include <functional>

namespace iw::test {
namespace {

using namespace std::chrono_literals;
using fake_cloud::CloudModel;
using fake_cloud::FakeCloud;

constexpr auto kDialogBound = 90s;

// The share of the render's pixels that the screen shows unchanged at the dialog's place.
double equalShare(const QImage& screen, const ProbedDialog& dialog) {
    const QImage render = dialog.render.convertToFormat(QImage::Format_RGB32);
    qsizetype equal = 0;
    for (int y = 0; y < render.height(); ++y)
        for (int x = 0; x < render.width(); ++x) {
            const QPoint at = dialog.place.topLeft() + QPoint(x, y);
            if (screen.rect().contains(at) && screen.pixel(at) == render.pixel(x, y)) ++equal;
        }
    return render.isNull() ? 0 : double(equal) / (double(render.width()) * render.height());
}

// One run of the program on its own X server, cloud and folders.
struct Session {
    QTemporaryDir state, data, files;
    FakeCloud cloud;
    std::unique_ptr<XDisplay> display;
    QProcess program;
    QString probeFolder;

    ProgramOptions options() const {
        return ProgramOptions{
            .display = display->display(),
            .configEntries = {QStringLiteral("\"api.prodComUrl\": \"%1\"").arg(cloud.baseUrl()),
                              QStringLiteral("\"push.prodComUrl\": \"http://127.0.0.1:9\"")},
            .environment = {{QStringLiteral("LD_PRELOAD"), QStringLiteral(IW_DIALOG_PROBE_PATH)},
                            {QStringLiteral("IW_DIALOG_PROBE_DIR"), probeFolder},
                            // The default sync folder lies below the home folder.
                            {QStringLiteral("HOME"), data.path()}}};
    }
    // The first visible window of the program, focused; its X id, empty when none showed.
    QString focusedWindow() {
        if (!program.waitForStarted()) return {};
        QString found;
        waitUntil([&] {
            found = QString::fromLatin1(tryXdotool(display->display(), {"search", "--onlyvisible", "--pid", QString::number(program.processId())})
                                            .value_or(QByteArray())
                                            .split('\n')
                                            .value(0));
            return !found.isEmpty() || program.state() != QProcess::Running;
        }, kStartBound);
        if (!found.isEmpty()) xdotool(display->display(), {"windowfocus", "--sync", found});
        return found;
    }
    ~Session() {
        if (program.state() == QProcess::NotRunning) return;
        ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
        if (!program.waitForFinished(30000)) program.kill();
    }
};

// Signed out, with the welcome seen and no sync folder confirmed: the sign-in typed into the
// file tab's sign-in page brings the first-run sync folder question.
void openSyncFolderQuestion(Session& session) {
    session.cloud.withModel([](CloudModel& model) {
        model.seedSyncRoots();
        return model.addUser({.email = kEmail, .userName = "Ada", .fileServer = "1", .passwordMd5 = fake_cloud::md5Hex(kPassword)}).userId;
    });
    markWelcomeSeen(session.data);
    startProgram(session.program, session.data, {}, session.options());
    const QString window = session.focusedWindow();
    ASSERT_FALSE(window.isEmpty()) << logText(session.data).right(3000).toStdString();
    ASSERT_TRUE(waitUntil([&] { return logText(session.data).contains(QStringLiteral("main first frame route=/ isLogin=false")); }, kStartBound));
    const QString display = session.display->display();
    // The rail's file tab, inside the window wherever a window manager placed it, until its
    // sign-in page starts (it logs the server it signs in to): a click while the to-do tab first
    // loads may open nothing, and is given again as a user would. The pointer comes in first,
    // so the rail has seen it enter.
    ASSERT_TRUE(waitUntil([&] {
        xdotool(display, {"mousemove", "--sync", "--window", window, "24", "33"});
        QThread::msleep(300);
        xdotool(display, {"click", "1"});
        return waitUntil([&] { return logText(session.data).contains(QStringLiteral("set baseurl")); }, 5s);
    }, kWaitBound)) << logText(session.data).right(3000).toStdString();
    xdotool(display, {"type", "--delay", "40", kEmail});
    xdotool(display, {"key", "Tab"});
    xdotool(display, {"type", "--delay", "40", kPassword});
    for (const char* key : {"Tab", "space", "Tab", "space"}) xdotool(display, {"key", key});
}

// A PDF that asks for its password, opened in a window of its own as the file browser does.
void openPdfPasswordQuestion(Session& session) {
    const QString plain = session.files.path() + QStringLiteral("/plain.pdf");
    const QString locked = session.files.path() + QStringLiteral("/locked.pdf");
    PdfBuilder pdf;
    pdf.page(595, 842);
    pdf.textLine(72, 700, 14, "A locked page");
    pdf.write(plain.toStdString());
    writeEncryptedPdf(plain.toStdString(), locked.toStdString(), "secret");
    markWelcomeSeen(session.data);
    const QJsonObject argument{{"business", "file_open"}, {"path", locked}, {"page", 0}};
    startProgram(session.program, session.data,
                 {"multi_window", "1", QString::fromUtf8(QJsonDocument(argument).toJson(QJsonDocument::Compact))}, session.options());
    ASSERT_FALSE(session.focusedWindow().isEmpty()) << logText(session.data).right(3000).toStdString();
}

TEST(DialogScreen, MessageDialogsShowOnTheScreenAsTheyAreDrawn) {
    if (!XDisplay::available()) GTEST_SKIP() << "Xvfb is not installed";
    for (const char* tool : {"xdotool", "openbox", "xcompmgr"})
        if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty()) GTEST_SKIP() << tool << " is not installed";
    const struct {
        const char* name;
        XDisplay::WindowManager manager;
    } setups[] = {{"bare", XDisplay::WindowManager::none},
                  {"openbox", XDisplay::WindowManager::openbox},
                  {"xcompmgr", XDisplay::WindowManager::xcompmgr}};
    // Each dialog is checked as it first shows and, where the user changes what it shows (the
    // password's dots, the confirm button enabled), once more after that.
    const struct {
        const char* name;
        std::function<void(Session&)> open;
        QString title;
        QStringList typed;
    } dialogs[] = {{"sync_folder", openSyncFolderQuestion, QStringLiteral("Select Sync Folder"), {}},
                   {"pdf_password", openPdfPasswordQuestion, QStringLiteral("This document is password protected"), {"abc"}}};
    QDir().mkpath(QStringLiteral("screenshots"));
    for (const auto& setup : setups) {
        for (const auto& dialog : dialogs) {
            const QString name = QStringLiteral("%1_dialog_%2").arg(QLatin1String(dialog.name), QLatin1String(setup.name));
            SCOPED_TRACE(name.toStdString());
            Session session;
            ASSERT_TRUE(session.state.isValid() && session.data.isValid() && session.files.isValid());
            session.probeFolder = session.state.path() + QStringLiteral("/probe");
            session.display = std::make_unique<XDisplay>(setup.manager, session.state.path(), QStringLiteral("1280x800x24"));
            dialog.open(session);
            if (::testing::Test::HasFatalFailure()) return;

            std::optional<ProbedDialog> shown;
            const bool opened = waitUntil([&] { return (shown = probedDialog(session.probeFolder)).has_value(); }, kDialogBound);
            if (!opened) grabScreen(session.display->display(), name + QStringLiteral("_not_opened.png"));
            ASSERT_TRUE(opened) << logText(session.data).right(3000).toStdString();
            // The screen shows the dialog's latest render, holding what was typed, once the
            // dialog's frames are drawn.
            const auto compare = [&](const QString& shot, qsizetype typed) {
                double share = 0;
                waitUntil([&] {
                    shown = probedDialog(session.probeFolder);
                    if (!shown || shown->typed != typed) return false;
                    share = equalShare(grabScreen(session.display->display(), shot + QStringLiteral(".png")), *shown);
                    return share >= 0.95;
                }, kDialogBound);
                ASSERT_TRUE(shown);
                EXPECT_EQ(shown->typed, typed) << shot.toStdString();
                shown->render.save(QStringLiteral("screenshots/%1_render.png").arg(shot));
                EXPECT_GE(share, 0.95) << shot.toStdString();
            };
            compare(name, 0);
            qsizetype typed = 0;
            for (const QString& text : dialog.typed) {
                xdotool(session.display->display(), {"type", "--delay", "40", text});
                compare(name + QStringLiteral("_typed"), typed += text.size());
            }
            ASSERT_TRUE(shown);
            EXPECT_EQ(shown->title, dialog.title);
            EXPECT_EQ(QString::fromUtf8(xdotool(session.display->display(), {"getwindowname", shown->windowId}).trimmed()), dialog.title);
        }
    }
}

}  // namespace
}  // namespace iw::test
