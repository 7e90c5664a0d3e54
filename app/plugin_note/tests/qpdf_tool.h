#pragma once
// The qpdf command line over the exported files: its exit code and output, and a file's page count.

#include <QProcess>
#include <QString>
#include <QStringList>

namespace iw::plugin_note::test_pdf {

// Runs qpdf with the arguments, for a minute at most; its trimmed output goes to output when given.
inline int qpdf(const QStringList& arguments, QString* output = nullptr) {
    QProcess run;
    run.start(QStringLiteral("qpdf"), arguments);
    run.waitForFinished(60000);
    if (output) *output = QString::fromLatin1(run.readAllStandardOutput()).trimmed();
    return run.exitCode();
}

// The file's page count, -1 when qpdf cannot read it.
inline int pagesOf(const QString& pdf) {
    QString count;
    return qpdf({QStringLiteral("--show-npages"), pdf}, &count) == 0 ? count.toInt() : -1;
}

}  // namespace iw::plugin_note::test_pdf
