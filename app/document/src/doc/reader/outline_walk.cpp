/*
 * Flattens a document's outline tree into a list of contents entries, handing each to the append
 * callback. Two mutually recursive walks cover the tree and can reach the same entry more than
 * once, so the seen set is part of the algorithm and must be supplied for the chosen style.
 */
#include "document/doc/reader/outline_walk.h"

#include "lib_base/alog.h"
#include "pdf_engine_binding/fitz_views.h"

namespace iw::document {

void OutlineWalk::_loadToc(fz_outline* entry, int depth) const {
    if (!entry) return;
    if (style == TocStyle::plainTitles) ALog(QStringLiteral("_loadToc() depth %1").arg(depth));
    list(entry, depth, false);
    _processOutline(entry->down, depth + 1);
    _loadToc(entry->next, depth);
}

void OutlineWalk::_processOutline(fz_outline* entry, int depth) const {
    if (!entry) return;
    list(entry, depth, true);
    // _loadToc also follows the child's later siblings, so these are visited again on each round;
    // list drops the repeats.
    for (fz_outline* child = entry->down; child; child = child->next) _loadToc(child, depth + 1);
    _processOutline(entry->next, depth);
}

// The plain style drops an entry whose title was seen before, whatever its page, so two chapters
// called "Summary" appear once. The record style compares title, chapter and page, so they both
// stay if their pages differ.
void OutlineWalk::list(fz_outline* entry, int depth, bool bare) const {
    const pdf_engine::OutlineView view(entry);
    const QString title = view.title();
    const int chapter = view.page();
    const int page = pageOf(entry);
    if (style == TocStyle::plainTitles) {
        if (seenTitles->contains(title)) return;
        seenTitles->insert(title);
        if (bare) ALog(QString(depth * 2, QLatin1Char(' ')) + title);
        else ALog(QStringLiteral("_MupdfDocAppState loadToc() title ") + title);
        append(TocInfo{title, chapter, page});
        return;
    }
    const TocInfo shown{QString(depth * 2, QLatin1Char(' ')) + title, chapter, page};
    // A bare entry is tested without its indent but still shown with it: at depth 2 the title gets
    // four spaces.
    const TocInfo tested = bare ? TocInfo{title, chapter, page} : shown;
    if (!seenRecords->insert(tested).second) return;
    append(shown);
}

}  // namespace iw::document
