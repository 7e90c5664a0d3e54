// Started from a terminal on a PDF and on a note, each in a window of its own as the file browser
// starts them, on a private X server: the program writes nothing on its output and only a few
// lines on its error output, none of them from the note library's or the PDF engine's ordinary
// work, which goes to the day's log with the program's own lines.

#include "note_fixture/paged_note.h"
#include "pdf_fixture/pdf_builder.h"
#include "program_run.h"
#include "test_support/wait_until.h"
#include "test_support/x_display.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>

namespace iw::test {
namespace {

using namespace std::chrono_literals;

// Each window runs this long from its start.
constexpr auto kRunFor = 10s;

// Lines of the libraries' own logging: glog's ("I20260101 12:00:00.000000 123 cimage.cpp:10]"),
// MuPDF's warnings, the PDF engine's debug lines and the file helpers' console lines.
const QRegularExpression kLibraryLine(QStringLiteral(R"(^[IWE]\d{8} |^warning: |libmupdf debug: |libepub debug: |isFileExists)"));

TEST(QuietTerminalSmoke, APdfAndANoteOpenWithoutTheLibrariesNoiseOnTheTerminal) {
    if (!XDisplay::available()) GTEST_SKIP() << "Xvfb is not installed";
    QTemporaryDir state, data, files;
    ASSERT_TRUE(state.isValid() && data.isValid() && files.isValid());
    XDisplay display(XDisplay::WindowManager::none, state.path());
    markWelcomeSeen(data);

    const QString pdf = files.path() + QStringLiteral("/quiet.pdf");
    PdfBuilder document;
    for (int page = 1; page <= 3; ++page) document.page(595, 842).textLine(72, 700, 14, "Page " + std::to_string(page));
    document.write(pdf.toStdString());
    const QString note = files.path() + QStringLiteral("/quiet.note");
    PagedNotePlan plan;
    plan.pages.resize(3);
    buildPagedNote(plan).file.writeFile(note.toStdString());

    const struct {
        const char* name;
        QString path;
        const char* opened;  // the log's line once the window shows the file
    } windows[] = {
        {"pdf", pdf, "_MupdfDocAppState loadPage()"},
        {"note", note, "note opened: page 1 of 3"},
    };
    int id = 1;
    for (const auto& window : windows) {
        SCOPED_TRACE(window.name);
        const QJsonObject argument{{"business", "file_open"}, {"path", window.path}, {"noteRootPath", files.path()}};
        QProcess program;
        QElapsedTimer running;
        running.start();
        startProgram(program, data,
                     {"multi_window", QString::number(id++), QString::fromUtf8(QJsonDocument(argument).toJson(QJsonDocument::Compact))},
                     ProgramOptions{.display = display.display(), .channels = QProcess::SeparateChannels, .configEntries = {}});
        ASSERT_TRUE(program.waitForStarted());
        EXPECT_TRUE(waitUntil([&] { return logText(data).contains(QLatin1String(window.opened)) || program.state() != QProcess::Running; },
                              60s));
        while (program.state() == QProcess::Running && running.elapsed() < std::chrono::milliseconds(kRunFor).count()) QThread::msleep(100);
        EXPECT_EQ(program.state(), QProcess::Running) << "the window ended by itself";
        ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
        if (!program.waitForFinished(30000)) program.kill();

        EXPECT_EQ(QString::fromUtf8(program.readAllStandardOutput()).toStdString(), "");
        const QStringList errors = QString::fromUtf8(program.readAllStandardError()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        EXPECT_LE(errors.size(), 3) << errors.join(QLatin1Char('\n')).toStdString();
        for (const QString& line : errors) EXPECT_FALSE(kLibraryLine.match(line).hasMatch()) << line.toStdString();
    }
    const QString log = logText(data);
    EXPECT_TRUE(log.contains(QStringLiteral("note opened: page 1 of 3")));
    EXPECT_TRUE(log.contains(QStringLiteral("PDFLogic onInit()")));
    EXPECT_TRUE(log.contains(QRegularExpression(QStringLiteral(R"(\w+\.cpp:\d+ )")))) << "the note library's own lines";
}

}  // namespace
}  // namespace iw::test
