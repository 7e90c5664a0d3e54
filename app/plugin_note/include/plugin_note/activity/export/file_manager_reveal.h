#pragma once
// Shows an export's result in the desktop's file manager: a folder opened, or a file selected in
// its folder. On Linux the file manager is asked over D-Bus (org.freedesktop.FileManager1) with
// file URLs; without one the URL launcher opens the folder. On Windows the file manager is
// started with its arguments as a list. Never through a shell or a joined command line. The
// process uses fileManagerReveal(); tests install a recording one. UI thread only.

#include <QString>

namespace iw::plugin_note {

class FileManagerReveal {
public:
    virtual ~FileManagerReveal() = default;
    virtual void revealFolder(const QString& folder) = 0;
    virtual void revealFile(const QString& file) = 0;
};

class DesktopFileManagerReveal final : public FileManagerReveal {
public:
    void revealFolder(const QString& folder) override;
    void revealFile(const QString& file) override;
};

// The process's reveal: the desktop's unless a test installed another (nullptr restores it).
FileManagerReveal& fileManagerReveal();
void setFileManagerReveal(FileManagerReveal* reveal);

}  // namespace iw::plugin_note
