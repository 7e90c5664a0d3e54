/*
 * Lists the Qt resources, keeps those under the engine's prefix and writes each to the matching
 * place below the target folder, one after another. The copy coroutine awaits nothing, so its file
 * work blocks the calling thread. The first failure ends the loop by exception and leaves the
 * remaining assets uncopied.
 */
#include "ink_export_binding/asset_copy.h"

#include "core/durable_file.h"
#include "core/iw_error.h"
#include "file_utils_binding/file_utils.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace iw::ink_export {
namespace {

namespace FileUtils = bindings::FileUtils;

QByteArray assetBytes(const QString& key) {
    QFile asset(QStringLiteral(":/") + QString(key).replace(QLatin1Char('\\'), QLatin1Char('/')));
    if (!asset.open(QIODevice::ReadOnly)) throw IwError("cannot read the asset " + key + ": " + asset.errorString());
    return asset.readAll();
}

void writeBytesFromAssets(const QString& target, const QString& key, const std::function<bool()>& beforeRename) {
    FileUtils::mkDir(QFileInfo(target).absolutePath());
    if (FileUtils::isFileExists(target)) return;
    const QString path = QString(target).replace(QLatin1Char('\\'), QLatin1Char('/'));
    // The asset is read before the helper is entered, so a read failure throws with the target
    // untouched. The helper reports its own failure as text, where empty means success.
    const QString failure = replaceFileDurably(path, assetBytes(key), beforeRename, 0644);
    if (!failure.isEmpty()) throw IwError("cannot write " + path + ": " + failure);
}

}  // namespace

QStringList assetManifest() {
    QStringList keys;
    // Entries come as ":/packages/...", and mid(2) drops the leading ":/" to give the key.
    QDirIterator entries(QStringLiteral(":/"), QDir::Files, QDirIterator::Subdirectories);
    while (entries.hasNext()) keys << entries.next().mid(2);
    keys.sort();
    return keys;
}

QCoro::Task<bool> copyMyScriptData2Storage(QString targetFolder, std::function<bool()> beforeRename) {
    const QString prefix = QString::fromLatin1(kAssetPrefix);
    for (const QString& key : assetManifest()) {
        if (!key.startsWith(prefix)) continue;
        // The key "packages/ink_export/assets/myscript/conf/en_US.conf" lands in "conf/en_US.conf"
        // under targetFolder.
        writeBytesFromAssets(QDir(targetFolder).filePath(key.mid(prefix.size())), key, beforeRename);
    }
    co_return true;
}

}  // namespace iw::ink_export
