#pragma once
// The start record of the PDF annotations panel's worker, copied into it: the mark pages the
// mark file reports (from 1, in its order), the document and mark paths, a copy of the reader's
// landscape flags by 0-based page, the cache folder and the five-star pages.

#include <QList>
#include <QString>

#include <map>

namespace iw::document {

struct IsolateParams {
    QList<int> pages;
    QString path;
    QString markPath;
    std::map<int, bool> landscapeMap;
    QString cacheDir;
    QList<int> fiveStarPages;
};

}  // namespace iw::document
