/*
 * Carries the application's PDF calls to the calling thread's library, converting arguments on the
 * way in and results on the way out. The wrappers look up the bindings at call time, pass texts as
 * temporary UTF-8 copies and narrow coordinates to float. Work starts with newPdfInst and
 * loadDocument; the pages, structured text, links and outlines then obtained go back through their
 * release functions with the same instance. Some statuses become a bool or a PdfEngineError and
 * others are handed through unjudged, and the success value differs between exports.
 */
#include "pdf_engine_binding/pdf_engine.h"

#include "lib_base/alog.h"
#include "pdf_engine_binding/pdf_engine_bindings.h"
#include "pdf_engine_binding/rgb_image.h"

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>

namespace pdf_engine {
namespace {

// Fetched at call time rather than stored, because a kept reference used from another thread would
// reach the wrong thread's library.
iw::PdfEngineBindings& bindings() { return iw::PdfEngineBindings::forThread(); }

// The address in hexadecimal, for log lines only; 255 would read 0xff.
QString addressText(const void* pointer) {
    return QStringLiteral("0x") + QString::number(reinterpret_cast<quintptr>(pointer), 16);
}

// A text the library malloc'd, decoded and freed; null gives none.
std::optional<QString> takeLibraryText(char* text) {
    // Null stays distinct from an empty text, so callers can throw for the first and accept the
    // second.
    if (!text) return std::nullopt;
    // fromUtf8 makes its own copy, so the buffer can be freed straight after.
    QString decoded = QString::fromUtf8(text);
    std::free(text);
    return decoded;
}

// The fit-page destination of generatePdfLink: chapter 0, the page, type 0, and the five
// floats a quiet NaN of the bit pattern 0xFFC00000.
fz_link_dest fitPageDestination(int toPage) {
    // The pattern has the sign bit, all eight exponent bits and the top fraction bit set. bit_cast
    // keeps exactly these bits, whereas a NaN taken from the standard library need not have the
    // sign bit set.
    const float nan = std::bit_cast<float>(std::uint32_t{0xFFC00000});
    fz_link_dest dest{};
    dest.loc = fz_location{0, toPage};
    dest.type = FZ_LINK_DEST_FIT;
    dest.x = dest.y = dest.w = dest.h = dest.zoom = nan;
    return dest;
}

}  // namespace

MuPdfInst* newPdfInst() { return bindings().newMuPdfInst(); }

void freePdfInst(MuPdfInst* ctx) { bindings().freeMuPdfInst(ctx); }

int loadDocument(MuPdfInst* ctx, const QString& path) {
    iw::ALog(QStringLiteral("loadDocument() called with: ctx = [") + addressText(ctx) + QStringLiteral("], p = [") + path +
             QStringLiteral("]"));
    // The temporary byte array lives until the end of the full expression, so the pointer is valid
    // during the call but not after it. The same holds for the other toUtf8().constData()
    // arguments here. The status goes back unjudged, so the caller must check it.
    return bindings().loadDocument(ctx, path.toUtf8().constData());
}

void clearMuPDF(MuPdfInst* ctx) {
    iw::ALog(QStringLiteral(" clearMuPDF()"));
    bindings().clearMuPDF(ctx);
}

bool needsPassword(MuPdfInst* ctx) {
    iw::ALog(QStringLiteral(" needPassword()"));
    const int state = bindings().needsPassword(ctx);
    if (state < 0) throw PdfEngineError(QStringLiteral("needsPassword: the document gave no answer"));
    // With negatives already thrown, 0 means no password is needed and any positive value means
    // one is.
    return state > 0;
}

bool authenticatePassword(MuPdfInst* ctx, const QString& password) {
    const int result = bindings().authenticatePassword(ctx, password.toUtf8().constData());
    iw::ALog(QStringLiteral(" authenticatePassword() suc ") + QString::number(result));
    // Any positive result counts as accepted; 0 and negative values are a refusal.
    return result > 0;
}

int getPageCount(MuPdfInst* ctx) {
    iw::ALog(QStringLiteral(" getPageCount()"));
    return bindings().getPageCount(ctx);
}

int getChapterCount(MuPdfInst* ctx) {
    iw::ALog(QStringLiteral(" getChapterCount()"));
    return bindings().getChapterCount(ctx);
}

int getPageByChapter(MuPdfInst* ctx, int chapter) {
    iw::ALog(QStringLiteral(" getPageByChapter()"));
    return bindings().getPageByChapter(ctx, chapter);
}

LocationView fzLocationFromPageNumber(MuPdfInst* ctx, int number) {
    return LocationView(bindings().fzLocationFromPageNumber(ctx, number));
}

fz_page* getPage(MuPdfInst* ctx, int pageNumber) { return bindings().getPage(ctx, pageNumber); }

void releasePage(MuPdfInst* ctx, fz_page* page) { bindings().releasePage(ctx, page); }

OriginalSize getOriginalWH(MuPdfInst* ctx, int pageNumber) {
    // The library writes floats, so they are received as floats and widened to the double fields
    // of OriginalSize on return.
    float width = 0;
    float height = 0;
    if (bindings().getOriginalWH(ctx, &width, &height, pageNumber) != 0)
        throw PdfEngineError(QStringLiteral("getOriginalWH: cannot measure page %1").arg(pageNumber));
    return OriginalSize{width, height};
}

int getRotate(MuPdfInst* ctx, int pageNumber) { return bindings().getRotate(ctx, pageNumber); }

bool setMetadata(MuPdfInst* ctx, const QString& key, const QString& value) {
    // Here 0 is success, so the comparison turns the status into true.
    return bindings().setMetadata(ctx, key.toUtf8().constData(), value.toUtf8().constData()) == 0;
}

QImage renderPagePixmap(MuPdfInst* ctx, int pageNumber, double zoom) {
    iw::ALog(QStringLiteral("getPagePixmap() called with: ctx = [") + addressText(ctx) +
             QStringLiteral("], pageNumber = [") + QString::number(pageNumber) + QStringLiteral("], level = [") +
             QString::number(zoom) + QStringLiteral("]"));
    // Starts as null so that the handler below can tell whether there is a buffer to free.
    unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;
    int components = 0;
    // One reference serves both the render and the release, so the buffer goes back to the library
    // that made it.
    auto& entries = bindings();
    try {
        const int status =
            entries.getPagePixmap(ctx, pageNumber, &pixels, &width, &height, &components, static_cast<float>(zoom));
        if (status != 0) throw PdfEngineError(QStringLiteral("getPagePixmap: cannot render page %1").arg(pageNumber));
        // The image must hold its own copy of the pixels, since their buffer is freed on the next
        // line. Pixels that imageFromRgb refuses make it throw, and the handler then frees them.
        QImage image = imageFromRgb(pixels, width, height, components);
        entries.freePagePixmap(pixels);
        return image;
    } catch (const std::exception& error) {
        iw::ALog(QStringLiteral(" getPagePixmap() e ") + QString::fromUtf8(error.what()), iw::ALogMode::error);
        if (pixels) entries.freePagePixmap(pixels);
        // Rethrows the same exception object, so callers still see its original type after the log
        // entry.
        throw;
    }
}

QCoro::Task<QImage> getPagePixmap(MuPdfInst* ctx, int pageNumber, double zoom) {
    // Nothing is awaited, so the whole render runs on the thread that runs the coroutine and
    // blocks it meanwhile. An exception is stored in the task and surfaces when the task is
    // awaited.
    co_return renderPagePixmap(ctx, pageNumber, zoom);
}

void freePagePixmap(unsigned char* pixels) { bindings().freePagePixmap(pixels); }

fz_stext_page* getStextPage(MuPdfInst* ctx, fz_page* page) { return bindings().getStextPage(ctx, page); }

void releaseStextPage(MuPdfInst* ctx, fz_stext_page* stextPage) { bindings().releaseStextPage(ctx, stextPage); }

QString getStringByStextPageRect(MuPdfInst* ctx, fz_stext_page* stextPage, const RectView& rect) {
    auto text = takeLibraryText(bindings().getStringByStextPageRect(ctx, stextPage, rect.record()));
    // Only a null result throws; an empty text from the library is returned as an empty string.
    if (!text) throw PdfEngineError(QStringLiteral("getStringByStextPageRect: no text"));
    return *text;
}

int findClosestInPage(fz_stext_page* stextPage, double x, double y) {
    return bindings().findClosestInPage(stextPage, static_cast<float>(x), static_cast<float>(y));
}

void highlightInPage(MuPdfInst* ctx, fz_stext_page* stextPage, fz_quad* quads, int* count, double ax, double ay,
                     double bx, double by) {
    // The library is told that quads holds kMaxHighlightQuads entries whatever the caller
    // allocated, so a shorter array could be written past its end.
    bindings().highlightInPage(ctx, stextPage, static_cast<float>(ax), static_cast<float>(ay), static_cast<float>(bx),
                               static_cast<float>(by), quads, kMaxHighlightQuads, count);
}

fz_link* getLinks(MuPdfInst* ctx, fz_page* page) { return bindings().getLinks(ctx, page); }

void releaseLinks(MuPdfInst* ctx, fz_link* links) { bindings().releaseLinks(ctx, links); }

// The view holds its own copy of the destination, so it stays readable after the links are
// released; uri itself must still be alive during this call.
LinkDestView getLinkDest(MuPdfInst* ctx, const char* uri) { return LinkDestView(bindings().getLinkDest(ctx, uri)); }

LocationView resolveLink(MuPdfInst* ctx, fz_outline* outline) {
    return LocationView(bindings().resolveLink(ctx, outline));
}

fz_outline* getOutLine2(MuPdfInst* ctx) { return bindings().getOutLine2(ctx); }

void releaseOutline(MuPdfInst* ctx, fz_outline* outline) { bindings().releaseOutline(ctx, outline); }

bool generatePdfLink(MuPdfInst* ctx, int pageNumber, const QRectF& rect, int toPage, const QString& uri) {
    iw::ALog(QStringLiteral("generatePdfLink rect:Rect.fromLTRB(%1, %2, %3, %4)")
                 .arg(rect.left())
                 .arg(rect.top())
                 .arg(rect.right())
                 .arg(rect.bottom()));
    // fz_rect stores two corners, not a size: QRectF(10, 20, 30, 40) becomes 10, 20, 40, 60.
    const fz_rect area{static_cast<float>(rect.left()), static_cast<float>(rect.top()), static_cast<float>(rect.right()),
                       static_cast<float>(rect.bottom())};
    QString target = uri;
    // The match on "none" is case-sensitive, and any other non-empty text is used as the uri, with
    // toPage ignored. With uri "none" and toPage 4, the library formats a uri for chapter 0, page
    // 4.
    if (uri.isEmpty() || uri == QLatin1String("none")) {
        auto formatted = takeLibraryText(bindings().formatLinkURI(ctx, fitPageDestination(toPage)));
        if (!formatted) throw PdfEngineError(QStringLiteral("generatePdfLink: no uri for page %1").arg(toPage));
        target = *formatted;
        iw::ALog(QStringLiteral("generatePdfLink uri:") + target);
    }
    // createLink signals success with 1, unlike setMetadata and save, where it is 0.
    return bindings().createLink(ctx, pageNumber, area, target.toUtf8().constData()) == 1;
}

void deleteLink(MuPdfInst* ctx, fz_page* page, fz_link* link) {
    iw::ALog(QStringLiteral(" deleteLink()"));
    bindings().deleteLink(ctx, page, link);
}

CHighlightInfos testAnnot(MuPdfInst* ctx) {
    iw::ALog(QStringLiteral(" testAnnot()"));
    return bindings().testAnnot(ctx);
}

void freeHighlightInfos(CHighlightInfos infos) {
    iw::ALog(QStringLiteral(" freeHighlightInfos()"));
    // The record is passed by value, so the caller's own copy keeps its old fields and must not be
    // used or freed again.
    bindings().freeHighlightInfos(infos);
}

void setHighlightOrUnderline(MuPdfInst* ctx, int pageNumber, const QString& text, fz_quad* quads, int count, int type,
                             int colorType) {
    // count is passed on as given and must not exceed the number of quads in the array.
    bindings().setHighlightOrUnderline(ctx, pageNumber, text.toUtf8().constData(), quads, count, type, colorType);
}

void deleteAnnotationByType(MuPdfInst* ctx, int pageNumber, fz_rect* rects, int count, int type) {
    bindings().deleteAnnotationByType(ctx, pageNumber, rects, count, type);
}

bool setAnnotationContents(MuPdfInst* ctx, int pageNumber, fz_rect* rects, int count, const QString& text, int type) {
    // Success is 1 here, so every other status, including 0, becomes false.
    return bindings().setAnnotationContents(ctx, pageNumber, rects, count, text.toUtf8().constData(), type) == 1;
}

int addBitmap(MuPdfInst* ctx, const QString& path, int pageNumber, int repairWidth, int repairHeight) {
    iw::ALog(QStringLiteral(" addBitmap() called with: ctx = [") + addressText(ctx) + QStringLiteral("], path = [") +
             path + QStringLiteral("], pageNumber = [") + QString::number(pageNumber) +
             QStringLiteral("],repairWidth = [") + QString::number(repairWidth) + QStringLiteral("],repairHeight = [") +
             QString::number(repairHeight) + QStringLiteral("]"));
    return bindings().addBitmap(ctx, path.toUtf8().constData(), pageNumber, repairWidth, repairHeight);
}

int newDocument(MuPdfInst* ctx) { return bindings().newDocument(ctx); }

int mergPdf(MuPdfInst* ctx, const QString& path) { return bindings().mergPdf(ctx, path.toUtf8().constData()); }

void save(MuPdfInst* ctx, const QString& path) {
    iw::ALog(QStringLiteral("save() called with: ctx = [") + addressText(ctx) + QStringLiteral("], savePath = [") + path +
             QStringLiteral("]"));
    // Any nonzero status throws, so a normal return means that the library reported the save as
    // done.
    if (bindings().save(ctx, path.toUtf8().constData()) != 0)
        throw PdfEngineError(QStringLiteral("save: cannot save ") + path);
}

bool pdfCloneWithPages(const QString& dstPath, const QString& srcPath, const QString& pages, const QString& password) {
    // The log entry names both paths and the pages but leaves the password out.
    iw::ALog(QStringLiteral("pdfCloneWithPages() called with: dstPath = [") + dstPath + QStringLiteral("], srcPath = [") +
             srcPath + QStringLiteral("], pages = [") + pages + QStringLiteral("]"));
    // Works on paths alone, without an instance; 0 is success.
    return bindings().pdfCloneWithPages(dstPath.toUtf8().constData(), srcPath.toUtf8().constData(),
                                        pages.toUtf8().constData(), password.toUtf8().constData()) == 0;
}

}  // namespace pdf_engine
