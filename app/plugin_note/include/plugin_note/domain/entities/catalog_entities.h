#pragma once
// What the catalog of a note window lists: the note's titles (with the picture of each), its
// keywords, and its pages that carry a five-star mark (with their thumbnails). The data
// layer's records of titles and keywords have exactly these fields.

#include <QHash>
#include <QString>

namespace iw::note {

struct TitleEntity {
    int x = 0, y = 0, width = 0, height = 0;  // on its page, in page pixels
    int page = 0;
    int num = 0;  // the title's number in the note: selects its picture
    int index = 0;
    int pageseq = 0;
    int style = 0;
    QString bitmapName;  // "title_<page>_<y>_<x>.png"
    QString pngPath;     // the title picture folder + bitmapName

    bool operator==(const TitleEntity&) const = default;
};

struct KeyWordEntity {
    QString keyword;
    int page = 0;
    int index = 0;

    bool operator==(const KeyWordEntity&) const = default;
};

struct FiveStarEntity {
    int page = 0;
    QString iconPath;  // the page's thumbnail
    int orien = 0;
    QString pngMD5;  // of the thumbnail, part of its image's cache identity; not of equality

    bool operator==(const FiveStarEntity& other) const {
        return page == other.page && iconPath == other.iconPath && orien == other.orien;
    }
};

using TitleModel = TitleEntity;
using KeyWordModel = KeyWordEntity;

inline size_t qHash(const TitleEntity& title, size_t seed = 0) {
    return qHashMulti(seed, title.x, title.y, title.width, title.height, title.page, title.num, title.index,
                      title.pageseq, title.style, title.bitmapName, title.pngPath);
}
inline size_t qHash(const KeyWordEntity& keyword, size_t seed = 0) {
    return qHashMulti(seed, keyword.keyword, keyword.page, keyword.index);
}
inline size_t qHash(const FiveStarEntity& star, size_t seed = 0) {
    return qHashMulti(seed, star.page, star.iconPath, star.orien);
}

}  // namespace iw::note
