/*
 * Asks the reveal in use first and turns to the URL launcher only when that answers false. A
 * test's reveal replaces the desktop's through one shared pointer.
 */
#include "file_opener/file_manager_reveal.h"

#include "url_launcher/url_launcher.h"

#include <QFileInfo>
#include <QUrl>

namespace iw::file_opener {
namespace {

// Not owned: whoever installs a reveal keeps it alive until it is replaced or reset.
FileManagerReveal* installedReveal = nullptr;

bool launchFolder(const QString& folder) { return url::urlLauncher().launch(QUrl::fromLocalFile(folder)); }

}  // namespace

FileManagerReveal& fileManagerReveal() {
    static DesktopFileManagerReveal desktop;
    return installedReveal ? *installedReveal : desktop;
}

void setFileManagerReveal(FileManagerReveal* reveal) { installedReveal = reveal; }

QCoro::Task<bool> revealFile(QString file) {
    QCoro::Task<bool> showing = fileManagerReveal().showItem(file);
    if (co_await std::move(showing)) co_return true;
    // The launcher gets the parent folder, so "/home/a/b.pdf" opens "/home/a".
    co_return launchFolder(QFileInfo(file).absolutePath());
}

QCoro::Task<bool> revealFolder(QString folder) {
    QCoro::Task<bool> showing = fileManagerReveal().showFolder(folder);
    if (co_await std::move(showing)) co_return true;
    co_return launchFolder(folder);
}

}  // namespace iw::file_opener
