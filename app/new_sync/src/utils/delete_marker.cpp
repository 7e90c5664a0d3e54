/*
 * Marks a text by appending _delete_ and the MD5 of the text, and recognises the mark by computing
 * that digest again.
 */
#include "new_sync/utils/delete_marker.h"

#include "new_sync/utils/md5_text.h"

#include <QStringList>

namespace iw::file_sync {
namespace {

const QString marker = QStringLiteral("_delete_");

}  // namespace

QString withDeleteMarker(const QString& text) { return text + marker + md5OfCodeUnitLowBytes(text); }

bool carriesDeleteMarker(const QString& text) {
    const QStringList pieces = text.split(marker);
    // The digest keeps an ordinary name such as a_delete_b from passing as marked.
    return pieces.size() == 2 && pieces[1] == md5OfCodeUnitLowBytes(pieces[0]);
}

}  // namespace iw::file_sync
