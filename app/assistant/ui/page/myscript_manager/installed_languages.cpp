/*
 * Reads a folder's "<code>.conf" files into language codes in one blocking pass, and wraps a
 * file-system watcher that reports only that the folder changed, so its callback has to read the
 * folder again.
 */
#include "assistant/ui/page/myscript_manager/installed_languages.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>

namespace iw::assistant {

QStringList readInstalledLanguageCodes(const QString& confFolder) {
    static const QString suffix = QStringLiteral(".conf");
    QStringList codes;
    const QFileInfoList entries = QDir(confFolder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QFileInfo& entry : entries) {
        if (entry.isSymLink() || !entry.isFile() || entry.size() <= 0) continue;
        const QString name = entry.fileName();
        // A file named just ".conf" would give an empty code, so it is skipped; "en_US.conf" loses
        // its last five characters and gives "en_US".
        if (!name.endsWith(suffix) || name.size() == suffix.size()) continue;
        codes << name.chopped(suffix.size());
    }
    return codes;
}

ConfFolderWatch::ConfFolderWatch(const QString& folder, std::function<void()> onChange)
    : watcher_(std::make_unique<QFileSystemWatcher>()) {
    watcher_->addPath(folder);
    connect(watcher_.get(), &QFileSystemWatcher::directoryChanged, this, [onChange = std::move(onChange)] { onChange(); });
}

ConfFolderWatch::~ConfFolderWatch() = default;

bool ConfFolderWatch::watching() const { return watcher_ && !watcher_->directories().isEmpty(); }

void ConfFolderWatch::cancel() { watcher_.reset(); }

}  // namespace iw::assistant
