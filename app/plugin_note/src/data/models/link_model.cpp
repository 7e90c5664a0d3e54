/*
 * Turns a link into an entity for this machine: a path below a tablet storage root moves below the
 * local notes root, other paths stay unchanged.
 */
#include <plugin_note/data/models/link_model.h>

#include <plugin_note/common/global.h>

namespace iw::note {

QString mapTabletPath(const QString& path, const QString& notesRoot) {
    for (const QLatin1String prefix : {QLatin1String("/storage/emulated/0"), QLatin1String("/sdcard")}) {
        if (!path.startsWith(prefix)) continue;
        // "/sdcardx/a.pdf" is no path below "/sdcard".
        if (path.size() > prefix.size() && path.at(prefix.size()) != QLatin1Char('/')) continue;
        // "/sdcard/Note/a.note" with the root "/home/notes" becomes "/home/notes/Note/a.note".
        return notesRoot + path.mid(prefix.size());
    }
    return path;
}

QCoro::Task<LinkEntity> LinkModel::toEntity() const {
    LinkEntity entity = link;
    const QString root = co_await Global::noteRootDir();
    entity.filePath = mapTabletPath(entity.filePath, root);
    co_return entity;
}

}  // namespace iw::note
