#include "file_opener/file_manager_reveal.h"

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>

namespace iw::file_opener {
namespace {

// The file manager with an empty environment and its arguments one by one.
bool startExplorer(const QStringList& arguments) {
    QProcess explorer;
    explorer.setProcessEnvironment(QProcessEnvironment());
    explorer.setProgram(QStringLiteral("explorer.exe"));
    explorer.setArguments(arguments);
    return explorer.startDetached();
}

}  // namespace

QCoro::Task<bool> DesktopFileManagerReveal::showItem(QString path) {
    co_return startExplorer({QStringLiteral("/e,"), QStringLiteral("/select,"), QDir::toNativeSeparators(path)});
}

QCoro::Task<bool> DesktopFileManagerReveal::showFolder(QString folder) { co_return startExplorer({QDir::toNativeSeparators(folder)}); }

}  // namespace iw::file_opener
