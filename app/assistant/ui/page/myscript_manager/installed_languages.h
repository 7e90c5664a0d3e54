#pragma once
// The handwriting languages installed in the recognition's "conf" folder, and a watch that
// says when that folder changes. A language counts as installed when "<code>.conf" is a
// regular file (not a link) with content. Used by the installed-languages and add-language
// pages.

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QFileSystemWatcher;

namespace iw::assistant {

// The codes of the folder's non-empty "<code>.conf" files, in file-name order; the folder is
// read without descending and without following links. Blocking.
QStringList readInstalledLanguageCodes(const QString& confFolder);

// Calls the action on every change of the folder's entries, on the thread that made it, until
// cancelled or destroyed. Where the folder cannot be watched it stays silent (watching() is
// false): the pages then read the folder only when they open.
class ConfFolderWatch : public QObject {
    Q_OBJECT
public:
    ConfFolderWatch(const QString& folder, std::function<void()> onChange);
    ~ConfFolderWatch() override;

    bool watching() const;
    void cancel();

private:
    std::unique_ptr<QFileSystemWatcher> watcher_;
};

}  // namespace iw::assistant
