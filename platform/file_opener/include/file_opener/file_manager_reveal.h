#pragma once
// Shows a file selected in the desktop's file manager, or a folder opened in it. On Linux the
// session bus's "org.freedesktop.FileManager1" service is asked (ShowItems, ShowFolders) with
// file URIs; on Windows the file manager is started with its arguments as a list. Never through a
// shell or a joined command line. The process uses fileManagerReveal(); tests install their own.
// UI thread only.

#include <QString>
#include <qcoro/qcorotask.h>

namespace iw::file_opener {

class FileManagerReveal {
public:
    virtual ~FileManagerReveal() = default;
    // True when the file manager took the request.
    virtual QCoro::Task<bool> showItem(QString path) = 0;
    virtual QCoro::Task<bool> showFolder(QString folder) = 0;
};

class DesktopFileManagerReveal final : public FileManagerReveal {
public:
    QCoro::Task<bool> showItem(QString path) override;
    QCoro::Task<bool> showFolder(QString folder) override;
};

// The process's reveal: the desktop's unless a test installed another (nullptr restores it).
FileManagerReveal& fileManagerReveal();
void setFileManagerReveal(FileManagerReveal* reveal);

// The file selected in the file manager, or else the folder that holds it opened by the URL
// launcher. False when neither took it.
QCoro::Task<bool> revealFile(QString file);
// The folder opened in the file manager, or else by the URL launcher. False when neither took it.
QCoro::Task<bool> revealFolder(QString folder);

}  // namespace iw::file_opener
