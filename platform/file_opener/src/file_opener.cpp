/*
 * Opens a file by running a launcher program and turning what happens into an OpenResult. The
 * checks for the file, its readability and the program come first, and each ends the call before a
 * process exists. After that the start, the way the process ended and its exit code are judged in
 * that order.
 */
#include "file_opener/file_opener.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <qcoro/qcoroprocess.h>

#include <memory>

#include <unistd.h>

namespace iw::file_opener {
namespace {

// Not owned: the installed opener must outlive its installation.
FileOpener* installedOpener = nullptr;
// xdg-open's exit code when no application handles the file's kind.
constexpr int kNoApplicationExit = 3;

}  // namespace

QString resultTypeName(ResultType type) {
    switch (type) {
    case ResultType::done: return QStringLiteral("done");
    case ResultType::noAppToOpen: return QStringLiteral("noAppToOpen");
    case ResultType::fileNotFound: return QStringLiteral("fileNotFound");
    case ResultType::permissionDenied: return QStringLiteral("permissionDenied");
    case ResultType::error: return QStringLiteral("error");
    }
    // Reached only by a value outside the enumerators.
    return QStringLiteral("error");
}

QCoro::Task<OpenResult> SystemFileOpener::open(QString path) {
    if (!QFile::exists(path)) co_return OpenResult{ResultType::fileNotFound, QStringLiteral("the file does not exist")};
    // Comes after the existence check, since access also fails for a missing file and would report
    // it as permissionDenied.
    if (::access(QFile::encodeName(path).constData(), R_OK) != 0) {
        co_return OpenResult{ResultType::permissionDenied, QStringLiteral("the file cannot be read")};
    }
    // A missing program would only fail after the start's time limit.
    const QString program = QStandardPaths::findExecutable(program_);
    if (program.isEmpty()) co_return OpenResult{ResultType::error, program_ + QStringLiteral(" not found")};
    // Held by the coroutine across both waits. It is declared before coro, which refers to it, so
    // coro is destroyed first.
    auto process = std::make_unique<QProcess>();
    process->setProgram(program);
    process->setArguments({path});
    // Discards the program's output, which would otherwise be collected in this process with
    // nobody reading it.
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    auto coro = qCoro(*process);
    if (!co_await coro.start(QIODevice::ReadOnly, std::chrono::seconds(10))) {
        co_return OpenResult{ResultType::error, program_ + QStringLiteral(": ") + process->errorString()};
    }
    // No limit: a desktop without a launcher service lets xdg-open wait for the application.
    co_await coro.waitForFinished(std::chrono::milliseconds(-1));
    // The exit code means something only after a normal exit, so a crash is ruled out before it is
    // read.
    if (process->exitStatus() != QProcess::NormalExit) {
        co_return OpenResult{ResultType::error, program_ + QStringLiteral(" crashed")};
    }
    const int code = process->exitCode();
    if (code == 0) co_return OpenResult{ResultType::done, QStringLiteral("done")};
    if (code == kNoApplicationExit) co_return OpenResult{ResultType::noAppToOpen, QStringLiteral("no application")};
    co_return OpenResult{ResultType::error, program_ + QStringLiteral(" exit code ") + QString::number(code)};
}

FileOpener& fileOpener() {
    static SystemFileOpener system;
    return installedOpener ? *installedOpener : system;
}

void setFileOpener(FileOpener* opener) { installedOpener = opener; }

}  // namespace iw::file_opener
