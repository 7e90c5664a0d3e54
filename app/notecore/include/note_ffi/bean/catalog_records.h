#pragma once
// Owned copies of the note library's titles, keywords and links.

#include <QString>

namespace iw {

struct TitleInfo {
    int x = 0, y = 0, width = 0, height = 0;
    int page = 0, num = 0, index = 0, pageseq = 0, style = 0;

    // The file name of the title's picture: "title_<page>_<y>_<x>.png".
    QString imageName() const;
};

struct KeywordInfo {
    QString keyword;
    int page = 0;
    int index = 0;
};

struct ExternalLinkInfo {
    int pageNum = 0;
    QString destPageId;
    int destPageNum = 0;
    int x = 0, y = 0, width = 0, height = 0;
    int type = 0;  // as stored
    QString url;   // a web address or a file path; "none" when the link has neither
    int index = 0;
    int objPage = 0;

    // The type a page's link list gives: 4 (a file) when url names a real path, else the
    // stored type.
    int pageLinkType() const;
};

struct LinkInfo {
    int status = 0;  // -1 when the link could not be read
    int x = 0, y = 0, width = 0, height = 0;
    int page = 0;
    int number = 0;
    int pagePosition = 0;
    int direction = 0;
    int type = 0;
    QString linkTimestamp;
    QString filePath;
    QString fileId;
    QString pageId;
    int destPageNum = 0;
    QString fullText;  // "" when the stored text is not UTF-8
    QString showText;  // likewise
    int newDestPageNum = 0;
};

}  // namespace iw
