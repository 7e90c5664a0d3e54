#pragma once
// The bytes of a PDF whose every page shows one PNG picture carried as it is (its compressed
// rows become the page's image stream, read through FlateDecode with PNG predictors): the page
// is its given size in points without margins, the picture fitted inside it and centred. One
// content stream and one image per page, a classic cross-reference table. Safe on any thread.

#include <plugin_note/domain/utils/png_image_stream.h>

#include <QByteArray>
#include <QList>
#include <QSize>

namespace iw::note {

struct ImagePage {
    QSize size;  // of the page, in points
    PngImageStream picture;
};

QByteArray imagePagePdf(const QList<ImagePage>& pages);

}  // namespace iw::note
