/*
 * Registers the program as the handler of *.note files on a freedesktop desktop.
 * writeNoteAssociation() puts a desktop entry and a MIME package under the data folder, then
 * starts the updater that rebuilds the MIME database from them. Both files carry kNoteMimeType,
 * which is what links the file pattern to the program, so they must keep using the same constant.
 */
#include "file_explorer/note_association.h"

#include "lib_base/alog.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>

namespace iw::file_explorer {
namespace {

// A quoted argument of an Exec line, written as a desktop-entry string: inside the quotes
// `"`, `` ` ``, `$` and `\` take a backslash, and the string form doubles every backslash.
QString quotedExecArgument(const QString& argument) {
    QString quoted;
    for (const QChar c : argument) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\') quoted += u'\\';
        quoted += c;
    }
    // Has to follow the loop, so that the backslashes just added are doubled too: a$b becomes a\$b
    // and then a\\$b, and a single backslash ends up as four.
    quoted.replace(u'\\', QStringLiteral("\\\\"));
    return u'"' + quoted + u'"';
}

bool replaceFile(const QString& path, const QByteArray& bytes) {
    // The result is not checked here; if the folder cannot be made, opening the file below fails
    // and is logged.
    QDir().mkpath(QFileInfo(path).path());
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and replaces the target in commit(), so a failed or
    // short write leaves an existing file as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        ALog(QStringLiteral("note association not written ") + path + QStringLiteral(": ") + file.errorString(), ALogMode::error);
        return false;
    }
    return true;
}

}  // namespace

QString noteDesktopEntry(const QString& programFolder) {
    // arg() fills only the numbered markers, so "%f" survives into the Exec line, where the
    // desktop replaces it with the opened file.
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=Inkwarden Tandro\n"
                          "Comment=Inkwarden File\n"
                          "Exec=%1 %f\n"
                          "MimeType=%2;\n"
                          "NoDisplay=true\n"
                          "Terminal=false\n")
        .arg(quotedExecArgument(programFolder + QStringLiteral("/inkwarden_tandro")), QLatin1String(kNoteMimeType));
}

QString noteMimePackage() {
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                          "  <mime-type type=\"%1\">\n"
                          "    <comment>Inkwarden File</comment>\n"
                          "    <glob pattern=\"*.note\"/>\n"
                          "  </mime-type>\n"
                          "</mime-info>\n")
        .arg(QLatin1String(kNoteMimeType));
}

// True means that both files were written. A missing updater, or one that does not start, is
// logged but does not change the result.
bool writeNoteAssociation(const QString& dataHome, const QString& programFolder, const QString& mimeUpdater) {
    const bool written =
        replaceFile(dataHome + QStringLiteral("/applications/inkwarden_tandro.desktop"), noteDesktopEntry(programFolder).toUtf8()) &&
        replaceFile(dataHome + QStringLiteral("/mime/packages/inkwarden_tandro-note.xml"), noteMimePackage().toUtf8());
    if (!written) return false;
    const QString updater = QStandardPaths::findExecutable(mimeUpdater);
    if (updater.isEmpty()) {
        ALog(QStringLiteral("note association: no ") + mimeUpdater, ALogMode::warning);
        return true;
    }
    // Detached: the start-up does not wait for the database to be rebuilt.
    if (!QProcess::startDetached(updater, {dataHome + QStringLiteral("/mime")}))
        ALog(QStringLiteral("note association: ") + mimeUpdater + QStringLiteral(" did not start"), ALogMode::warning);
    return true;
}

// Points the association at the folder of the running executable, under the user's generic data
// location. The result is dropped, so a failure shows up in the log alone.
void bindWinRegedit() {
    writeNoteAssociation(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation),
                         QCoreApplication::applicationDirPath());
}

}  // namespace iw::file_explorer
