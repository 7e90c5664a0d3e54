#include "epub_engine_binding/epub_engine.h"

#include "epub_engine_binding/epub_engine_bindings.h"
#include "lib_base/alog.h"
#include "pdf_engine_binding/rgb_image.h"

#include <stdexcept>

namespace epub_engine {
namespace {

iw::EpubEngineBindings& bindings() { return iw::EpubEngineBindings::forThread(); }

QString addressText(const void* pointer) {
    return QStringLiteral("0x") + QString::number(reinterpret_cast<quintptr>(pointer), 16);
}

// The image of the render that render makes into the instance's pixels (given the four output
// cells); the samples stay the instance's, converted here and never freed. A failure is logged
// and thrown.
template <typename Render>
QImage convertedRender(int pageNumber, Render&& render) {
    unsigned char* samples = nullptr;
    int width = 0;
    int height = 0;
    int components = 0;
    try {
        if (render(&samples, &width, &height, &components) != 0)
            throw EpubEngineError(QStringLiteral("getPagePixmap: cannot render page %1").arg(pageNumber));
        return pdf_engine::imageFromRgb(samples, width, height, components);
    } catch (const std::exception& error) {
        iw::ALog(QStringLiteral(" getPagePixmap() e ") + QString::fromUtf8(error.what()), iw::ALogMode::error);
        throw;
    }
}

}  // namespace

EpubInst* newEpubInst() { return bindings().newEpubInst(); }

void freeEpubInst(EpubInst* ctx) { bindings().freeEpubInst(ctx); }

int loadDocument(EpubInst* ctx, const QString& path) {
    iw::ALog(QStringLiteral("loadDocument() called with: ctx = [") + addressText(ctx) + QStringLiteral("], p = [") + path +
             QStringLiteral("]"));
    return bindings().loadDocument(ctx, path.toUtf8().constData());
}

int getPageCount(EpubInst* ctx) {
    iw::ALog(QStringLiteral(" getPageCount()"));
    return bindings().getPageCount(ctx);
}

int getChapterCount(EpubInst* ctx) {
    iw::ALog(QStringLiteral(" getChapterCount()"));
    return bindings().getChapterCount(ctx);
}

int getPageByChapter(EpubInst* ctx, int chapter) {
    iw::ALog(QStringLiteral(" getPageByChapter()"));
    return bindings().getPageByChapter(ctx, chapter);
}

LocationView resolveLink(EpubInst* ctx, fz_outline* outline) {
    iw::ALog(QStringLiteral(" getLocation()"));
    return LocationView(bindings().resolveLink(ctx, outline));
}

LocationView getLinkDest(EpubInst* ctx, const char* uri) {
    iw::ALog(QStringLiteral(" getLinkDest()"));
    return LocationView(bindings().getLinkDest(ctx, uri));
}

fz_page* getPage(EpubInst* ctx, int pageNumber) {
    iw::ALog(QStringLiteral(" getPage()"));
    return bindings().getPage(ctx, pageNumber);
}

void releasePage(EpubInst* ctx, fz_page* page) {
    iw::ALog(QStringLiteral(" releasePage()"));
    bindings().releasePage(ctx, page);
}

fz_link* getLinks(EpubInst* ctx, fz_page* page) {
    iw::ALog(QStringLiteral(" getLinks()"));
    return bindings().getLinks(ctx, page);
}

void releaseLinks(EpubInst* ctx, fz_link* links) { bindings().releaseLinks(ctx, links); }

OriginalSize getOriginalWH(EpubInst* ctx) {
    int width = 0;
    int height = 0;
    if (bindings().getOriginalWH(ctx, &width, &height) != 0)
        throw EpubEngineError(QStringLiteral("getOriginalWH: cannot measure the first page"));
    return OriginalSize{width, height};
}

QCoro::Task<QImage> getPagePixmap(EpubInst* ctx, int pageNumber) {
    iw::ALog(QStringLiteral("getPagePixmap() called with: ctx = [") + addressText(ctx) +
             QStringLiteral("], pageNumber = [") + QString::number(pageNumber) + QStringLiteral("]"));
    QImage image = convertedRender(pageNumber, [&](unsigned char** samples, int* width, int* height, int* components) {
        return bindings().getPagePixmap(ctx, pageNumber, samples, width, height, components);
    });
    co_return image;
}

QCoro::Task<QImage> getPagePixmapSized(EpubInst* ctx, int pageNumber, QSize size) {
    iw::ALog(QStringLiteral("getPagePixmapSized() called with: ctx = [") + addressText(ctx) +
             QStringLiteral("], pageNumber = [") + QString::number(pageNumber) + QStringLiteral("], size = [") +
             QString::number(size.width()) + QStringLiteral(" x ") + QString::number(size.height()) +
             QStringLiteral("]"));
    QImage image = convertedRender(pageNumber, [&](unsigned char** samples, int* width, int* height, int* components) {
        return bindings().getPagePixmapSized(ctx, pageNumber, size.width(), size.height(), samples, width, height,
                                             components);
    });
    co_return image;
}

fz_outline* getOutLine2(EpubInst* ctx) {
    iw::ALog(QStringLiteral(" getOutLine2()"));
    return bindings().getOutLine2(ctx);
}

void releaseOutline(EpubInst* ctx, fz_outline* outline) { bindings().releaseOutline(ctx, outline); }

void clearMuPDF(EpubInst* ctx) {
    iw::ALog(QStringLiteral(" clearMuPDF()"));
    bindings().clearMuPDF(ctx);
}

}  // namespace epub_engine
