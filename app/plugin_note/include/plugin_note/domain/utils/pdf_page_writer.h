#pragma once
// Writes one small PDF whose every page holds one picture: the page is the picture's given size
// in points, without margins, the picture fitted inside it and centred, stored without loss.
// When every PNG can be taken over without a new compression (png_pdf_picture.h) the file is
// written by image_page_pdf.h; otherwise the pictures are decoded and drawn through
// QPdfWriter, and those that cannot be decoded are left out. Safe on any thread (the export runs it on a worker).

#include <QList>
#include <QSize>
#include <QString>

namespace iw::note {

struct PdfPagePicture {
    QString pngPath;
    QSize size;  // of the page, in points
};

// The number of pages written; 0 when no picture could be decoded (then no file is made), -1
// when the file could not be written (the text of the failure goes to error).
int writePicturePdf(const QList<PdfPagePicture>& pages, const QString& pdfPath, QString* error);

}  // namespace iw::note
