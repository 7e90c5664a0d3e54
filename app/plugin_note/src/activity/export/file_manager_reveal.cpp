/*
 * Shows a folder or file in the desktop's file manager. On Windows it runs Explorer; elsewhere it
 * first asks a file manager over the D-Bus session bus and, if that fails, opens the folder
 * through the URL launcher. Callers go through fileManagerReveal(), which returns the installed
 * implementation or the built-in one.
 */
#include <plugin_note/activity/export/file_manager_reveal.h>

#include <lib_base/alog.h>
#include <url_launcher/url_launcher.h>

#include <QDir>
#include <QFileInfo>
#include <QUrl>

#ifdef Q_OS_WIN
#include <QProcess>
#include <QProcessEnvironment>
#else
#include <QDBusConnection>
#include <QDBusMessage>
#endif

namespace iw::plugin_note {
namespace {

// Borrowed, not owned: whoever installs an object keeps it alive until it is replaced or reset
// with null.
FileManagerReveal* installed = nullptr;

#ifdef Q_OS_WIN
// The file manager with an empty environment and its arguments one by one.
void startExplorer(const QStringList& arguments) {
    QProcess explorer;
    explorer.setProcessEnvironment(QProcessEnvironment());
    explorer.start(QStringLiteral("explorer.exe"), arguments);
    // Blocks the calling thread, by default for up to 30 seconds. Without the wait the local
    // QProcess would be destroyed at once, and that kills a program still running.
    explorer.waitForFinished();
}
#else
// True when a file manager on the session bus took the call.
bool askFileManager(const QString& method, const QString& path) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return false;
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), method);
    call << QStringList{QUrl::fromLocalFile(path).toString()} << QString();
    // Blocks for at most 5 seconds. A timeout comes back as an error message too, so it is logged
    // and leads to the caller's fallback.
    const QDBusMessage answer = bus.call(call, QDBus::Block, 5000);
    if (answer.type() == QDBusMessage::ErrorMessage) {
        ALog(QStringLiteral("file manager: ") + answer.errorMessage());
        return false;
    }
    return true;
}

void openFolder(const QString& folder) {
    if (!url::urlLauncher().launch(QUrl::fromLocalFile(folder))) ALog(QStringLiteral("no program opens ") + folder);
}
#endif

}  // namespace

void DesktopFileManagerReveal::revealFolder(const QString& folder) {
#ifdef Q_OS_WIN
    startExplorer({QDir::toNativeSeparators(folder)});
#else
    if (!askFileManager(QStringLiteral("ShowFolders"), folder)) openFolder(folder);
#endif
}

void DesktopFileManagerReveal::revealFile(const QString& file) {
#ifdef Q_OS_WIN
    startExplorer({QStringLiteral("/e,"), QStringLiteral("/select,"), QDir::toNativeSeparators(file)});
#else
    // The fallback can open just the containing folder: for /tmp/a/b.pdf it opens /tmp/a with
    // nothing selected.
    if (!askFileManager(QStringLiteral("ShowItems"), file)) openFolder(QFileInfo(file).absolutePath());
#endif
}

FileManagerReveal& fileManagerReveal() {
    static DesktopFileManagerReveal desktop;
    // Decided on each call, so installing null brings the desktop version back.
    return installed != nullptr ? *installed : desktop;
}

void setFileManagerReveal(FileManagerReveal* reveal) { installed = reveal; }

}  // namespace iw::plugin_note
