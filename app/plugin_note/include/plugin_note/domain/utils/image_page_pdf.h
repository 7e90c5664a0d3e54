#pragma once
// The bytes of a PDF whose every page shows one picture: the page is its given size in points
// without margins, the picture fitted inside it and centred. One content stream and one image
// (with its soft mask, if any) per page, a classic cross-reference table. Safe on any thread.

#include <QByteArray>
#include <QList>
#include <QRectF>
#include <QSize>

#include <optional>

namespace iw::note {

// One image stream: its dictionary's entries for the samples (/Width, /Height, /ColorSpace,
// /BitsPerComponent, /Filter and /DecodeParms) and its data as they read.
struct PdfImage {
    QByteArray entries;
    QByteArray data;
};

struct PdfPicture {
    QSize size;  // in pixels
    PdfImage image;
    std::optional<PdfImage> mask;  // a DeviceGray soft mask of the same size
};

struct ImagePage {
    QSize size;  // of the page, in points
    PdfPicture picture;
};

QByteArray imagePagePdf(const QList<ImagePage>& pages);

// Where a picture stands on a page: fitted inside it and centred. Its offset from the top equals
// the one from the bottom, so the rectangle holds in PDF's coordinates and in Qt's alike.
QRectF fittedAndCentred(const QSize& picture, const QSize& page);

}  // namespace iw::note
