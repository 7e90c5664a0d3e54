#pragma once
// The readers' contents from a document's outline: an entry, then its children's subtrees in
// order, then its next sibling (the two recursive steps _loadToc for even depths and
// _processOutline for odd ones; the child loop visits later siblings again and finds their
// entries listed). The PDF reader indents a title by two spaces a level and drops an entry whose
// record was listed (odd depths compare the bare title, even ones the indented one); the others
// do not indent and drop a title listed before.

#include "document/doc/bean/toc_info.h"

#include <QSet>

#include <functional>
#include <set>

struct fz_outline;

namespace iw::document {

enum class TocStyle { indentedRecords, plainTitles };

struct OutlineWalk {
    TocStyle style;
    // The 0-based page the entry leads to, -1 for none.
    std::function<int(fz_outline* entry)> pageOf;
    // Called once for each entry listed, in order.
    std::function<void(const TocInfo& entry)> append;
    // What was listed (PDF: records; the others: titles).
    std::set<TocInfo>* seenRecords = nullptr;
    QSet<QString>* seenTitles = nullptr;

    void _loadToc(fz_outline* entry, int depth) const;
    void _processOutline(fz_outline* entry, int depth) const;

private:
    // Lists the entry unless it was seen; bare: an odd depth's test on the bare title.
    void list(fz_outline* entry, int depth, bool bare) const;
};

}  // namespace iw::document
