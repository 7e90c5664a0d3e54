/*
 * Runs SQL through the sqlcipher command-line tool and returns its output, error messages
 * included, as non-empty lines.
 */
#include "test_support/sqlcipher_lines.h"

#include <QProcess>

namespace iw::test {

QStringList sqlcipherLines(const QString& path, const QByteArray& passphrase, const QString& sql) {
    QProcess tool;
    tool.setProcessChannelMode(QProcess::MergedChannels);
    tool.start(QStringLiteral("sqlcipher"), {path});
    tool.write("PRAGMA key = '" + passphrase + "';\n" + sql.toUtf8() + "\n");
    // End of input makes the tool exit; otherwise the wait would last its full 30 seconds.
    tool.closeWriteChannel();
    tool.waitForFinished(30000);
    return QString::fromUtf8(tool.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

}  // namespace iw::test
