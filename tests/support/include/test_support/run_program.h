#pragma once
// Runs a command-line program (a peer tool such as sqlite3 or sqlcipher) with the text on its
// standard input, and gives its exit code and what it wrote on both outputs.

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace iw::test {

struct ProgramResult {
    int exitCode;
    QString output;
};

inline ProgramResult runProgram(const QString& program, const QStringList& arguments, const QByteArray& input = {}) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    process.write(input);
    process.closeWriteChannel();
    process.waitForFinished(30000);
    return {process.exitCode(), QString::fromUtf8(process.readAll())};
}

}  // namespace iw::test
