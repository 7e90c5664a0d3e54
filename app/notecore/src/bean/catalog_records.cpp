/*
 * Names a title's picture file after its page, y and x, and lets a link's url override its stored
 * type.
 */
#include "note_ffi/bean/catalog_records.h"

namespace iw {

QString TitleInfo::imageName() const { return QStringLiteral("title_%1_%2_%3.png").arg(page).arg(y).arg(x); }

int ExternalLinkInfo::pageLinkType() const {
    constexpr int kFileLink = 4;
    // An empty url or "none" keeps the stored type; anything else gives 4.
    return url.isEmpty() || url == QLatin1String("none") ? type : kFileLink;
}

}  // namespace iw
