#include "file_explorer/file_browser.h"

#include "lib_base/local_paths.h"
#include "lib_base/sync_directory/path_rules.h"
#include "lib_base/sync_directory/sync_directory_layout.h"
#include "url_launcher/url_launcher.h"

#include <QFileInfo>
#include <QUrl>

namespace iw::file_explorer {

QCoro::Task<QString> getRootPath() { co_return util::getLocalPath(); }

QCoro::Task<std::vector<FileEntity>> initRootList() {
    QCoro::Task<QString> asked = getRootPath();
    QString root = co_await std::move(asked);
    if (root.startsWith(QStringLiteral("\\\\?\\"))) root = root.mid(4);
    std::vector<FileEntity> folders;
    for (const QString& name : standardSubdirectories()) {
        const QString path = platformPathRules().join(root, name);
        folders.push_back(FileEntity{path, true, platformPathRules().isInside(path, util::getLocalPath())});
    }
    co_return folders;
}

QCoro::Task<> openFilePath(QString path) {
    url::urlLauncher().launch(QUrl::fromLocalFile(QFileInfo(path).absolutePath()));
    co_return;
}

}  // namespace iw::file_explorer
