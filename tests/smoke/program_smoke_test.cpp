// Starts the real program offscreen on a fresh data folder and waits for its start-up lines.

#include <QDate>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QStringList expectedInOrder() {
    return {QStringLiteral("main phase: begin"),
            QStringLiteral("main phase: initServices done"),
            QStringLiteral("app version: "),
            QStringLiteral("----------start main----------"),
            QStringLiteral("main phase: initRegist done"),
            QStringLiteral("main first frame route=/ isLogin=false isDialogOpen=false")};
}

// The index of the first expected text that is not yet in the log, in order.
qsizetype matchedSoFar(const QStringList& lines) {
    const QStringList wanted = expectedInOrder();
    qsizetype next = 0;
    for (const QString& line : lines)
        if (next < wanted.size() && line.contains(QStringLiteral(" - ") + wanted[next])) ++next;
    return next;
}

TEST(ProgramSmoke, StartsOffscreenAndLogsItsStartUpInOrder) {
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), data.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), data.path() + QStringLiteral("/config"));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), data.path() + QStringLiteral("/cache"));
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(QStringLiteral(IW_PROGRAM_PATH), {});
    ASSERT_TRUE(program.waitForStarted());

    const QString logFile = data.path() + QStringLiteral("/inkwarden/inkwarden_tandro/log/") +
                            QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".log");
    QStringList lines;
    QDeadlineTimer deadline(60000);
    while (!deadline.hasExpired() && program.state() == QProcess::Running) {
        QFile file(logFile);
        if (file.open(QIODevice::ReadOnly)) lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        if (matchedSoFar(lines) == expectedInOrder().size()) break;
        program.waitForFinished(100);  // waits on the program, returns early only if it exits
    }
    program.kill();
    program.waitForFinished();

    const qsizetype matched = matchedSoFar(lines);
    ASSERT_EQ(matched, expectedInOrder().size())
        << "missing: " << expectedInOrder().value(matched).toStdString() << "\nlog:\n"
        << lines.join(QLatin1Char('\n')).toStdString();
}

}  // namespace
