// The system opener over stand-in programs: the path reaches the program as one argument, and
// the checks and exit codes give the result types.

#include "file_opener/file_opener.h"

#include "test_support/run_task.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <unistd.h>

namespace iw::file_opener {
namespace {

class SystemFileOpenerTest : public ::testing::Test {
protected:
    // A program that records its arguments, one a line, and exits with the code.
    QString program(int exitCode) {
        // The exit code is part of the name, so one test can hold several programs: opener0,
        // opener1 and opener3.
        const QString path = dir.filePath(QStringLiteral("opener%1").arg(exitCode));
        QFile script(path);
        EXPECT_TRUE(script.open(QIODevice::WriteOnly));
        // One line per argument makes a split path visible as extra lines. arg() replaces only
        // numbered markers, so printf's %s reaches the script untouched.
        script.write(QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '%1'\nexit %2\n")
                         .arg(dir.filePath(QStringLiteral("args")))
                         .arg(exitCode)
                         .toUtf8());
        // Without the execute permission findExecutable would not accept the script, and every row
        // would end as error before it ran.
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }
    QString file(const QString& name) {
        QFile out(dir.filePath(name));
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        return out.fileName();
    }
    // Empty when there is no record, which is how a test sees that the program never ran.
    QByteArray recordedArguments() {
        QFile in(dir.filePath(QStringLiteral("args")));
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }
    QTemporaryDir dir;
};

TEST_F(SystemFileOpenerTest, PathGoesAsOneArgumentNeverThroughAShell) {
    // A shell would split this name at the space and the semicolon, run touch and expand $(id).
    // The file has to exist, or the opener would stop at its first check.
    const QString path = file(QStringLiteral("a b; touch pwned $(id).epub"));
    const OpenResult result = test::runTask(SystemFileOpener(program(0)).open(path));
    EXPECT_EQ(result.type, ResultType::done);
    EXPECT_EQ(recordedArguments(), path.toUtf8() + '\n');
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("pwned"))));
}

TEST_F(SystemFileOpenerTest, OutcomesGiveTheResultTypes) {
    const QString present = file(QStringLiteral("book.epub"));
    // The two error rows get there by different ways: exit 1 is a code without a meaning of its
    // own, while the absent program fails the lookup before any start.
    const struct {
        const char* name;
        QString program;
        QString path;
        ResultType type;
    } rows[] = {
        {"no file", program(0), dir.filePath(QStringLiteral("missing.epub")), ResultType::fileNotFound},
        {"exit 3", program(3), present, ResultType::noAppToOpen},
        {"exit 1", program(1), present, ResultType::error},
        {"no program", dir.filePath(QStringLiteral("nothing-here")), present, ResultType::error},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(test::runTask(SystemFileOpener(row.program).open(row.path)).type, row.type) << row.name;
    }
}

TEST_F(SystemFileOpenerTest, UnreadableFileIsRefusedBeforeTheProgramRuns) {
    if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
    const QString path = file(QStringLiteral("locked.pdf"));
    // The owner keeps write but loses read permission, so the file passes the existence check and
    // fails the access check.
    QFile::setPermissions(path, QFile::WriteOwner);
    EXPECT_EQ(test::runTask(SystemFileOpener(program(0)).open(path)).type, ResultType::permissionDenied);
    EXPECT_TRUE(recordedArguments().isEmpty());
}

TEST(FileOpener, InstalledOpenerStandsInUntilRemoved) {
    struct Recording : FileOpener {
        QCoro::Task<OpenResult> open(QString) override { co_return OpenResult{ResultType::noAppToOpen, {}}; }
    } recording;
    setFileOpener(&recording);
    EXPECT_EQ(&fileOpener(), &recording);
    // recording is a local, so it is uninstalled before it goes out of scope; otherwise the shared
    // pointer would dangle for later tests.
    setFileOpener(nullptr);
    EXPECT_NE(&fileOpener(), &recording);
}

}  // namespace
}  // namespace iw::file_opener
