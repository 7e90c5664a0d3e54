#pragma once
// The clickable regions of a note page, one list per page: the links drawn on the tablet
// (to a page, a note, a document or a web address), the text boxes that quote a knowledge
// entry (digest links, kind 6), and the page's external links (web addresses, pages by id).
// Equal when of one type with all fields but `index` equal.

#include <QHash>
#include <QString>

namespace iw::note {

struct LinkRect {
    double left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const LinkRect&) const = default;
};

struct LinkEntity {
    enum Kind { notePage = 0, wholeNote = 1, document = 2, documentToo = 3, webAddress = 4, knowledgeEntry = 6 };

    LinkRect rect;  // in page pixels as the library stores the page
    int pageNum = 0;
    int index = 0;
    int num = 0;  // note links 1..n, digest links after them, external links 0
    QString fullText;
    QString showText;
    QString linkTimestamp;
    int inOut = 0;  // 0 note and digest links, 1 external links
    QString filePath;
    QString fileId;
    QString pageId;
    int destPageNum = 0;
    int newDestPageNum = 0;
    int type = 0;

    bool operator==(const LinkEntity& other) const {
        return type == other.type && rect == other.rect && pageNum == other.pageNum && num == other.num &&
               fullText == other.fullText && showText == other.showText && linkTimestamp == other.linkTimestamp &&
               inOut == other.inOut && filePath == other.filePath && fileId == other.fileId && pageId == other.pageId &&
               destPageNum == other.destPageNum && newDestPageNum == other.newDestPageNum;
    }
};

inline size_t qHash(const LinkEntity& link, size_t seed = 0) {
    return qHashMulti(seed, link.type, link.rect.left, link.rect.top, link.rect.right, link.rect.bottom, link.pageNum,
                      link.num, link.fullText, link.showText, link.linkTimestamp, link.inOut, link.filePath, link.fileId,
                      link.pageId, link.destPageNum, link.newDestPageNum);
}

// An external link as the PDF export lists it.
struct ExternalLinkEntity {
    int pageNum = 0;
    QString destPageId;
    int destPageNum = 0;
    LinkRect rect;
    int type = 0;
    QString url;
    int index = 0;
    int objPage = 0;

    bool operator==(const ExternalLinkEntity&) const = default;
};

inline size_t qHash(const ExternalLinkEntity& link, size_t seed = 0) {
    return qHashMulti(seed, link.pageNum, link.destPageId, link.destPageNum, link.rect.left, link.rect.top,
                      link.rect.right, link.rect.bottom, link.type, link.url, link.index, link.objPage);
}

// The knowledge entry a digest text box quotes: its JSON object's three values as texts
// ("null" for a missing key). Only the id is used.
struct DigestData {
    QString digestSource;
    QString digestId;
    QString digestTime;
};

}  // namespace iw::note
