#pragma once
// The native save and folder dialogs of the exports, window-modal over the given window. The
// process uses fileDialogs() (QFileDialog); tests install scripted answers. UI thread only.

#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace iw::plugin_note {

class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    // The chosen file, none when the user cancelled. extension without its "." ("pdf").
    virtual QCoro::Task<std::optional<QString>> saveFile(QWidget* parent, QString title, QString extension,
                                                         QString suggestedName) = 0;
    // The chosen folder, none when the user cancelled.
    virtual QCoro::Task<std::optional<QString>> folder(QWidget* parent, QString title) = 0;
};

class QtFileDialogs final : public FileDialogs {
public:
    QCoro::Task<std::optional<QString>> saveFile(QWidget* parent, QString title, QString extension,
                                                 QString suggestedName) override;
    QCoro::Task<std::optional<QString>> folder(QWidget* parent, QString title) override;
};

// The process's dialogs: QFileDialog unless a test installed others (nullptr restores them).
FileDialogs& fileDialogs();
void setFileDialogs(FileDialogs* dialogs);

}  // namespace iw::plugin_note
