#pragma once
// LinkModel: a page link as the data source reads it from the library. toEntity maps a tablet
// path to the desktop's copy of the tablet's folder: a leading "/storage/emulated/0" or
// "/sdcard" (followed by "/" or the end) becomes the notes root; any other path stays.

#include <plugin_note/domain/entities/link_entity.h>

#include <QString>
#include <qcoro/qcorotask.h>

namespace iw::note {

// The tablet path mapped onto the notes root (pure; toEntity asks Global for the root).
QString mapTabletPath(const QString& path, const QString& notesRoot);

struct LinkModel {
    LinkEntity link;

    QCoro::Task<LinkEntity> toEntity() const;
};

// An external link as the PDF export reads it: no path to map.
struct ExternalLinkModel {
    ExternalLinkEntity link;

    ExternalLinkEntity toEntity() const { return link; }
};

}  // namespace iw::note
