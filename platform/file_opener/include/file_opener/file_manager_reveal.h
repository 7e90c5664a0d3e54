#pragma once
// Shows a file selected in the desktop's file manager. DBusFileManagerReveal asks the session
// bus's "org.freedesktop.FileManager1" service (ShowItems with the file's URI, an argument,
// never a command line); false when there is no bus, no such service or it refuses. The
// process uses fileManagerReveal(); tests install their own. UI thread only.

#include <QString>
#include <qcoro/qcorotask.h>

namespace iw::file_opener {

class FileManagerReveal {
public:
    virtual ~FileManagerReveal() = default;
    // True when the file manager took the request.
    virtual QCoro::Task<bool> showItem(QString path) = 0;
};

class DBusFileManagerReveal final : public FileManagerReveal {
public:
    QCoro::Task<bool> showItem(QString path) override;
};

// The process's reveal: the D-Bus one unless a test installed another (nullptr restores it).
FileManagerReveal& fileManagerReveal();
void setFileManagerReveal(FileManagerReveal* reveal);

}  // namespace iw::file_opener
