// Starts the real program offscreen on a fresh data folder and waits for its start-up lines.

#include "lib_base/app_config.h"
#include "lib_base/auth_service.h"
#include "lib_base/key_value_store.h"
#include "multi_window/multi_window_host.h"
#include "note_fixture/paged_note.h"
#include "program_run.h"
#include "test_support/run_task.h"
#include "test_support/wait_until.h"

#include <QDate>
#include <QDir>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <utime.h>

#include <optional>

namespace {

using iw::test::appSupport;
using iw::test::logFileOf;
using iw::test::startProgram;

// These texts are fragments, not whole lines: "app version: " stops before the number, so it
// matches any version. The tests use the same list twice, first as the condition that ends the
// wait and then as the expectation.
QStringList expectedInOrder(bool signedIn) {
    return {QStringLiteral("main phase: begin"),
            QStringLiteral("main phase: textCodec ready"),
            QStringLiteral("main phase: initServices done"),
            QStringLiteral("app version: "),
            QStringLiteral("----------start main----------"),
            QStringLiteral("main phase: initRegist done"),
            QStringLiteral("main first frame route=/ isLogin=%1 isDialogOpen=false")
                .arg(signedIn ? QStringLiteral("true") : QStringLiteral("false"))};
}

// How many of the expected texts the log holds, in order.
qsizetype matchedSoFar(const QStringList& lines, const QStringList& wanted) {
    // The count is also the index of the text looked for next, so one number tells how far the log
    // got.
    qsizetype next = 0;
    // Unrelated lines in between are passed over, and a line advances the count by one at most. A
    // text that comes too early is not remembered: for wanted A, B, C and a log of A, C, B the
    // result is 2, with C missing.
    for (const QString& line : lines)
        if (next < wanted.size() && line.contains(QStringLiteral(" - ") + wanted[next])) ++next;
    return next;
}

// Runs the program on the data folder until the log holds every wanted text (or a minute
// passed), ends it and returns the day's log lines.
QStringList runUntilLogged(const QTemporaryDir& data, const QStringList& wanted) {
    QProcess program;
    startProgram(program, data, {});
    // With no lines at all, the callers' checks fail and name the first wanted text as missing.
    if (!program.waitForStarted()) return {};
    const QString logFile = logFileOf(data);
    QStringList lines;
    // The whole file is read again each time, so a line caught half written is complete on a later
    // read. While the log does not exist yet, the lines stay as they were.
    const auto readLines = [&] {
        QFile file(logFile);
        if (file.open(QIODevice::ReadOnly)) lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    };
    QDeadlineTimer deadline(60000);
    // The loop ends on the deadline, on the program's own end or on the last wanted text. None of
    // these is reported here; the caller judges by the lines returned.
    while (!deadline.hasExpired() && program.state() == QProcess::Running) {
        readLines();
        if (matchedSoFar(lines, wanted) == wanted.size()) break;
        program.waitForFinished(100);  // waits on the program, returns early only if it exits
    }
    // The program has no reason to end once it is up, so it is killed; for one that has already
    // ended this does nothing.
    program.kill();
    program.waitForFinished();
    readLines();  // a program that ended by itself wrote its last lines before it ended
    return lines;
}

void expectAllLogged(const QStringList& lines, const QStringList& wanted) {
    // The count of matched texts is the index of the first one not found, which lets the failure
    // message name it.
    const qsizetype matched = matchedSoFar(lines, wanted);
    EXPECT_EQ(matched, wanted.size()) << "missing: " << wanted.value(matched).toStdString() << "\nlog:\n"
                                      << lines.join(QLatin1Char('\n')).toStdString();
}

TEST(ProgramSmoke, StartsOffscreenAndLogsItsStartUpInOrder) {
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    expectAllLogged(runUntilLogged(data, expectedInOrder(false)), expectedInOrder(false));
}

// Everything the start is to find, the stored user and an old log, is laid out on disk before the
// program runs.
TEST(ProgramSmoke, ASignedInStartPacksYesterdaysLogAndLogsNoSecret) {
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    // A distinctive value, so that finding it in the log can only mean that the token itself was
    // written there.
    const QString token = QStringLiteral("tok-6b1f3c9e-secret");
    {
        auto users = iw::test::runTask(iw::KeyValueStore::open(
            iw::usersStoreName, appSupport(data), iw::AppConfig::text(iw::config_keys::storePassword)));
        users->write(iw::auth_keys::token, token.toStdString());
        users->write(iw::auth_keys::user, iw::StoreJson{{"userId", 42}});
        // The program is another process and sees only what is on disk, so the save must be
        // complete before it starts.
        iw::test::runTask(users->lastSave().wait());
        iw::KeyValueStore::forgetOpenStoresForTests();
    }
    const QString logFolder = appSupport(data) + QStringLiteral("/log");
    // The program has not run on this folder yet, so the log folder has to be made here.
    QDir().mkpath(logFolder);
    const QDate yesterday = QDate::currentDate().addDays(-1);
    // The log and its archive write the same day differently: for 4 March 2026 the log is
    // 20260304.log and the archive checked below is logs_2026-03-04.zip.
    const QString oldLog = logFolder + QLatin1Char('/') + yesterday.toString(QStringLiteral("yyyyMMdd")) +
                           QStringLiteral(".log");
    {
        // The block closes the file before its times are set. The text is buffered and reaches the
        // disk at the closing at the latest, which would otherwise move the modification time back
        // to now.
        QFile file(oldLog);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("yesterday's line\n");
    }
    // Noon local time lies well inside yesterday, so a clock change of an hour cannot move the
    // file to another day.
    const std::time_t noonYesterday = QDateTime(yesterday, QTime(12, 0)).toSecsSinceEpoch();
    const utimbuf times{noonYesterday, noonYesterday};
    ASSERT_EQ(utime(oldLog.toUtf8().constData(), &times), 0);

    const QStringList lines = runUntilLogged(data, expectedInOrder(true));
    expectAllLogged(lines, expectedInOrder(true));
    // Packing replaces the old log: the plain file must be gone and the archive must be there.
    EXPECT_FALSE(QFile::exists(oldLog));
    EXPECT_TRUE(QFile::exists(logFolder + QStringLiteral("/logs_") + yesterday.toString(QStringLiteral("yyyy-MM-dd")) +
                              QStringLiteral(".zip")));
    const QString all = lines.join(QLatin1Char('\n'));
    // The secrets are searched for in everything logged up to the signed-in first frame, where
    // runUntilLogged ends the program.
    EXPECT_FALSE(all.contains(token));
    EXPECT_FALSE(all.contains(iw::AppConfig::text(iw::config_keys::storePassword)));
}

// A fresh start logs its normal steps below ERROR, with no stack trace, and names the system it
// runs on; the overlay plugin answers (no line says it is missing).
TEST(ProgramSmoke, AFreshStartLogsNoErrorAndNoTrace) {
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    // runUntilLogged would end the program at its first frame; this test needs the lines that come
    // after it too, so it does its own waiting.
    QProcess program;
    startProgram(program, data, {});
    ASSERT_TRUE(program.waitForStarted());
    const auto logged = [&] {
        QFile file(logFileOf(data));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    };
    // The result is not checked here: if the frame never came, expectAllLogged below fails and
    // shows the log.
    iw::test::waitUntil(
        [&] { return logged().contains(QStringLiteral(" - main first frame")) || program.state() != QProcess::Running; },
        std::chrono::seconds(60));
    // The overlay's answer and the rest of the start end on no fixed line: the log is read once
    // it has been still for two seconds.
    QString seen = logged();
    QElapsedTimer still;
    still.start();
    iw::test::waitUntil(
        [&] {
            // Each change restarts the clock, so lines at 0.5 and 1.8 seconds end the wait at
            // about 3.8 seconds. A log that never falls still is cut off after 30 seconds.
            const QString now = logged();
            if (now != seen) {
                seen = now;
                still.restart();
            }
            return still.elapsed() >= 2000 || program.state() != QProcess::Running;
        },
        std::chrono::seconds(30));
    program.kill();
    program.waitForFinished();

    // The log's closing line break would give an empty last part, which would fail the time stamp
    // check below.
    const QStringList lines = logged().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    expectAllLogged(lines, expectedInOrder(false));
    EXPECT_TRUE(lines.filter(QStringLiteral("no overlay plugin on this system")).isEmpty());
    static const QRegularExpression stamped(QStringLiteral("^\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}"));
    for (const QString& line : lines) {
        EXPECT_FALSE(line.contains(QStringLiteral("ERROR"))) << line.toStdString();
        // A logged message begins with its date and time, while the further lines of a trace do
        // not; a line without the stamp therefore gives a trace away even if it says nothing of an
        // error.
        EXPECT_TRUE(stamped.match(line).hasMatch()) << "a line of a trace: " << line.toStdString();
        EXPECT_FALSE(line.contains(QStringLiteral("platform=windows"))) << line.toStdString();
    }
}

// A secondary window that cannot start ends with a failure status soon after logging why.
TEST(ProgramSmoke, AFailedStartUpExitsWithAFailureStatus) {
    // In turn: neither window number nor JSON, a number without JSON, a number that is not one,
    // and a number too large for 32 bits (the limit is 2147483647).
    const QStringList windowArguments[] = {
        {QStringLiteral("multi_window")},
        {QStringLiteral("multi_window"), QStringLiteral("3")},
        {QStringLiteral("multi_window"), QStringLiteral("x"), QStringLiteral("{}")},
        {QStringLiteral("multi_window"), QStringLiteral("99999999999"), QStringLiteral("{}")},
    };
    for (const QStringList& arguments : windowArguments) {
        const std::string name = arguments.join(QLatin1Char(' ')).toStdString();
        // A fresh folder for each case, so that the failure line of an earlier case cannot count
        // for this one.
        QTemporaryDir data;
        ASSERT_TRUE(data.isValid());
        QProcess program;
        startProgram(program, data, arguments);
        ASSERT_TRUE(program.waitForStarted()) << name;
        QDeadlineTimer deadline(60000);
        // Empty until the failure line is first seen; from then on it measures how long the
        // program takes to end.
        std::optional<QElapsedTimer> sinceFailedLine;
        while (!deadline.hasExpired() && program.state() == QProcess::Running) {
            QFile file(logFileOf(data));
            // Once the line has been seen, the first condition spares reading the file again and
            // keeps the clock from being restarted.
            if (!sinceFailedLine && file.open(QIODevice::ReadOnly) &&
                file.readAll().contains("main init FAILED before/during startup: ")) {
                sinceFailedLine.emplace();
                sinceFailedLine->start();
            }
            program.waitForFinished(20);
        }
        // Taken before the kill, after which the state would no longer tell whether the program
        // ended by itself.
        const bool ended = program.state() == QProcess::NotRunning;
        if (!ended) program.kill();
        program.waitForFinished();
        ASSERT_TRUE(ended) << name << ": still running after a minute";
        // The exit code means something only after a normal exit, so a crash must not pass as the
        // expected failure status.
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << name;
        EXPECT_NE(program.exitCode(), 0) << name;
        // Soon after, not at once: the exit flushes the log and, in sanitizer builds on a loaded
        // machine, the leak check alone can take seconds. A lingering window stays the minute.
        if (sinceFailedLine) {
            // If the line was written and the program ended between two looks at the log, no clock
            // was started and the time is not checked; the line itself is still required below.
            EXPECT_LT(sinceFailedLine->elapsed(), 15000) << name;
        }
        QFile file(logFileOf(data));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name;
        EXPECT_TRUE(file.readAll().contains("main init FAILED before/during startup: ")) << name;
    }
}

// A secondary window shows the note of its JSON and ends with status 0 when another window
// (this test, window 0 of the same user) closes it.
TEST(ProgramSmoke, ASecondaryWindowOpensItsNoteAndEndsWhenAnotherWindowClosesIt) {
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    const QString folder = data.path() + QStringLiteral("/My Notes");
    // The blank in the folder, the characters with a meaning in URLs and the accented letter must
    // all survive the JSON, the command line and the opening of the file.
    const QString note = folder + QStringLiteral("/a&b=c#d%e?f é.note");
    QDir().mkpath(folder);
    iw::test::PagedNotePlan plan;
    // Three pages give the "page 1 of 3" that the wait below looks for.
    plan.pages.resize(3);
    iw::test::buildPagedNote(plan).file.writeFile(note.toStdString());
    const QJsonObject window{{QStringLiteral("business"), QStringLiteral("file_open")},
                             {QStringLiteral("path"), note},
                             {QStringLiteral("noteRootPath"), folder}};
    QProcess program;
    iw::test::ProgramOptions options;
    // The error output is kept apart so that the test can read the plugins line from it at the
    // end.
    options.channels = QProcess::SeparateChannels;
    // The JSON travels as a single argument; QProcess starts the program without a shell, so its
    // quotes and blanks need no escaping.
    startProgram(program, data,
                 {QStringLiteral("multi_window"), QStringLiteral("2"),
                  QString::fromUtf8(QJsonDocument(window).toJson(QJsonDocument::Compact))},
                 options);
    ASSERT_TRUE(program.waitForStarted());
    const auto logged = [&](const char* text) {
        QFile file(logFileOf(data));
        return file.open(QIODevice::ReadOnly) && file.readAll().contains(text);
    };
    const bool opened = iw::test::waitUntil(
        [&] { return logged("note opened: page 1 of 3") || program.state() != QProcess::Running; }, std::chrono::seconds(60));
    // The wait also ends when the program does, so a true result alone does not mean that the note
    // opened.
    ASSERT_TRUE(opened && program.state() == QProcess::Running) << "the note did not open";

    // The number is the one given to the program as its second argument.
    iw::multi_window::MultiWindowHost::instance().closeWindow(2);
    const bool ended = iw::test::waitUntil([&] { return program.state() == QProcess::NotRunning; }, std::chrono::seconds(30));
    if (!ended) program.kill();
    program.waitForFinished();
    ASSERT_TRUE(ended) << "still running after the close";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_TRUE(logged("window 2 asked to close by window 0"));
    // The text is compared whole, with count, order and line end, so a plugin added to or moved
    // within the secondary window's set needs a change here.
    EXPECT_TRUE(program.readAllStandardError().contains(
        "host: 13 plugins registered: CharsetConverterPluginCApi, ConnectivityPluginCApi, FileSelectorPluginCApi, "
        "ShelluiCalendarPluginCApi, EngineContextPluginCApi, NetworkAdaptersInfoPluginCApi, NoteCommonLibPluginCApi, "
        "PermissionHandlerPluginCApi, PluginNotePluginCApi, ScreenRetrieverPluginCApi, SharePluginCApi, "
        "DragAndDropPluginCApi, UrlLauncherPluginCApi\n"))
        << "the secondary window's plugins";
}

TEST(ProgramSmoke, WithoutItsTextCodecLibraryStartUpStopsBeforeAnyWindow) {
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    const QString emptyFolder = data.path() + QStringLiteral("/libraries");
    QDir().mkpath(emptyFolder);
    QDir().mkpath(data.path() + QStringLiteral("/config/inkwarden"));
    QFile config(data.path() + QStringLiteral("/config/inkwarden/inkwarden_tandro.json"));
    ASSERT_TRUE(config.open(QIODevice::WriteOnly));
    // The configuration sends the search for native libraries to a folder that exists but holds
    // none.
    config.write(QStringLiteral("{\"nativeLibraries.folder\": \"%1\"}").arg(emptyFolder).toUtf8());
    // Closing writes the buffered text out before the program reads the file.
    config.close();

    const QStringList lines = runUntilLogged(data, {QStringLiteral("main init FAILED")});
    const auto failed = std::find_if(lines.begin(), lines.end(),
                                     [](const QString& line) { return line.contains(QStringLiteral("main init FAILED")); });
    // An ASSERT, because the lines below read through the iterator, which must not be the end.
    ASSERT_NE(failed, lines.end()) << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(failed->contains(QStringLiteral("ERROR")));
    // The log has to name the full path that was tried, which also shows that the configured
    // folder was used.
    EXPECT_TRUE(lines.join(QLatin1Char('\n')).contains(emptyFolder + QStringLiteral("/libtext_codec.so")));
    for (const QString& line : lines) EXPECT_FALSE(line.contains(QStringLiteral("main first frame"))) << line.toStdString();
}

}  // namespace
