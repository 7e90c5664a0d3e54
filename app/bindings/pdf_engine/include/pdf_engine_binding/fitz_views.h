#pragma once
// Typed views over MuPDF's records that the PDF and EPUB engines leave in their memory
// (structured text, links, outlines) and over copies of the records they return by value. A
// view reads in place and owns nothing; a null view ends a list. The layouts are MuPDF 1.21's
// own declarations, on which both engines are built, pinned below for the fields the
// application reads, so a library built on another MuPDF cannot be read through a wrong layout
// without the build failing first. Only MuPDF's header is included, so either engine's header
// may stand beside this one.

#include <mupdf/fitz.h>

#include <QString>

#include <cstddef>

namespace pdf_engine {

static_assert(offsetof(fz_rect, x0) == 0 && offsetof(fz_rect, y1) == 12);
static_assert(offsetof(fz_point, y) == 4 && sizeof(fz_point) == 8);
static_assert(offsetof(fz_quad, ur) == 8 && offsetof(fz_quad, ll) == 16 && offsetof(fz_quad, lr) == 24);
static_assert(offsetof(fz_location, page) == 4);
static_assert(offsetof(fz_link_dest, type) == 8 && offsetof(fz_link_dest, x) == 12 && offsetof(fz_link_dest, zoom) == 28);
static_assert(offsetof(fz_link, next) == 8 && offsetof(fz_link, rect) == 16 && offsetof(fz_link, uri) == 32);
static_assert(offsetof(fz_outline, title) == 8 && offsetof(fz_outline, uri) == 16 && offsetof(fz_outline, page) == 24 &&
              offsetof(fz_outline, next) == 40 && offsetof(fz_outline, down) == 48);
static_assert(offsetof(fz_stext_page, first_block) == 24);
static_assert(offsetof(fz_stext_block, type) == 0 && offsetof(fz_stext_block, u) == 24 &&
              offsetof(fz_stext_block, next) == 64);
static_assert(offsetof(fz_stext_line, dir) == 4 && offsetof(fz_stext_line, bbox) == 12 &&
              offsetof(fz_stext_line, first_char) == 32 && offsetof(fz_stext_line, next) == 56);
static_assert(offsetof(fz_stext_char, c) == 0 && offsetof(fz_stext_char, origin) == 8 &&
              offsetof(fz_stext_char, quad) == 16 && offsetof(fz_stext_char, next) == 64);

class PointView {
public:
    explicit PointView(const fz_point* point) : point_(point) {}
    float x() const { return point_->x; }
    float y() const { return point_->y; }

private:
    const fz_point* point_;
};

class RectView {
public:
    explicit RectView(const fz_rect* rect) : rect_(rect) {}
    float x0() const { return rect_->x0; }
    float y0() const { return rect_->y0; }
    float x1() const { return rect_->x1; }
    float y1() const { return rect_->y1; }
    // The record itself, to pass back to the library by value.
    const fz_rect& record() const { return *rect_; }

private:
    const fz_rect* rect_;
};

class QuadView {
public:
    explicit QuadView(const fz_quad* quad) : quad_(quad) {}
    PointView ul() const { return PointView(&quad_->ul); }
    PointView ur() const { return PointView(&quad_->ur); }
    PointView ll() const { return PointView(&quad_->ll); }
    PointView lr() const { return PointView(&quad_->lr); }

private:
    const fz_quad* quad_;
};

// Records returned by value are copied into the application and viewed there.
class LocationView {
public:
    explicit LocationView(fz_location location) : location_(location) {}
    int chapter() const { return location_.chapter; }
    int page() const { return location_.page; }

private:
    fz_location location_;
};

class LinkDestView {
public:
    explicit LinkDestView(fz_link_dest dest) : dest_(dest) {}
    LocationView loc() const { return LocationView(dest_.loc); }
    int type() const { return dest_.type; }
    float x() const { return dest_.x; }
    float y() const { return dest_.y; }
    float w() const { return dest_.w; }
    float h() const { return dest_.h; }
    float zoom() const { return dest_.zoom; }

private:
    fz_link_dest dest_;
};

class LinkView {
public:
    explicit LinkView(const fz_link* link) : link_(link) {}
    bool isNull() const { return link_ == nullptr; }
    LinkView next() const { return LinkView(link_->next); }
    RectView rect() const { return RectView(&link_->rect); }
    // The uri in the library's memory, passed unchanged to getLinkDest.
    const char* uri() const { return link_->uri; }

private:
    const fz_link* link_;
};

class OutlineView {
public:
    explicit OutlineView(fz_outline* outline) : outline_(outline) {}
    bool isNull() const { return outline_ == nullptr; }
    QString title() const { return QString::fromUtf8(outline_->title ? outline_->title : ""); }
    // The chapter of the entry's location (0 in PDF files).
    int page() const { return outline_->page.chapter; }
    OutlineView next() const { return OutlineView(outline_->next); }
    OutlineView down() const { return OutlineView(outline_->down); }
    // The entry itself, for resolveLink, which reads its uri.
    fz_outline* record() const { return outline_; }

private:
    fz_outline* outline_;
};

class StextCharView {
public:
    explicit StextCharView(const fz_stext_char* ch) : ch_(ch) {}
    bool isNull() const { return ch_ == nullptr; }
    int c() const { return ch_->c; }
    // MuPDF 1.21 keeps no bidi level: 1 (right-to-left) for characters of class R or AL,
    // else 0, which gives the reader's direction rule the answer of a real level. Reads the
    // class through the calling thread's library.
    int bidi() const;
    PointView origin() const { return PointView(&ch_->origin); }
    QuadView quad() const { return QuadView(&ch_->quad); }
    StextCharView next() const { return StextCharView(ch_->next); }

private:
    const fz_stext_char* ch_;
};

class StextLineView {
public:
    explicit StextLineView(const fz_stext_line* line) : line_(line) {}
    bool isNull() const { return line_ == nullptr; }
    PointView dir() const { return PointView(&line_->dir); }
    RectView bbox() const { return RectView(&line_->bbox); }
    StextCharView first_char() const { return StextCharView(line_->first_char); }
    StextLineView next() const { return StextLineView(line_->next); }

private:
    const fz_stext_line* line_;
};

class StextBlockView {
public:
    static constexpr int kTextBlock = FZ_STEXT_BLOCK_TEXT;
    explicit StextBlockView(const fz_stext_block* block) : block_(block) {}
    bool isNull() const { return block_ == nullptr; }
    int type() const { return block_->type; }
    // The first line of the union's text member; only for text blocks.
    StextLineView first_line() const { return StextLineView(block_->u.t.first_line); }
    StextBlockView next() const { return StextBlockView(block_->next); }

private:
    const fz_stext_block* block_;
};

class StextPageView {
public:
    explicit StextPageView(const fz_stext_page* page) : page_(page) {}
    bool isNull() const { return page_ == nullptr; }
    StextBlockView first_block() const { return StextBlockView(page_ ? page_->first_block : nullptr); }

private:
    const fz_stext_page* page_;
};

}  // namespace pdf_engine
