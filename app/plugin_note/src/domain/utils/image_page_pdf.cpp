#include <plugin_note/domain/utils/image_page_pdf.h>

#include <QRectF>

namespace iw::note {
namespace {

// Objects 1 and 2 are the catalogue and the page tree; each page then has three (the page, its
// content stream, its image), and the document information comes last.
constexpr int catalogueObject = 1;
constexpr int pagesObject = 2;
constexpr int objectsPerPage = 3;
int pageObject(qsizetype index) { return 3 + static_cast<int>(index) * objectsPerPage; }
int contentObject(qsizetype index) { return pageObject(index) + 1; }
int imageObject(qsizetype index) { return pageObject(index) + 2; }

QByteArray number(double value) {
    QByteArray text = QByteArray::number(value, 'f', 4);
    while (text.endsWith('0')) text.chop(1);
    if (text.endsWith('.')) text.chop(1);
    return text == "-0" ? QByteArray("0") : text;
}

QByteArray reference(int object) { return QByteArray::number(object) + " 0 R"; }

QByteArray hex(const QByteArray& bytes) { return '<' + bytes.toHex() + '>'; }

// Where the picture stands on the page: fitted inside it and centred, so its offset is the same
// from the top as from the bottom, where PDF coordinates start.
QRectF placed(const QSize& picture, const QSize& page) {
    const QSizeF fitted = QSizeF(picture).scaled(QSizeF(page), Qt::KeepAspectRatio);
    return QRectF((page.width() - fitted.width()) / 2, (page.height() - fitted.height()) / 2, fitted.width(), fitted.height());
}

QByteArray colourSpace(const PngImageStream& picture) {
    if (!picture.palette.isEmpty())
        return "[/Indexed /DeviceRGB " + QByteArray::number(picture.palette.size() / 3 - 1) + ' ' + hex(picture.palette) + ']';
    return picture.colours == 3 ? "/DeviceRGB" : "/DeviceGray";
}

QByteArray imageDictionary(const PngImageStream& picture) {
    const QByteArray width = QByteArray::number(picture.size.width());
    const QByteArray depth = QByteArray::number(picture.bitDepth);
    return "<< /Type /XObject /Subtype /Image /Width " + width + " /Height " + QByteArray::number(picture.size.height()) +
           " /ColorSpace " + colourSpace(picture) + " /BitsPerComponent " + depth +
           " /Filter /FlateDecode /DecodeParms << /Predictor 15 /Colors " + QByteArray::number(picture.colours) +
           " /BitsPerComponent " + depth + " /Columns " + width + " >> /Length " +
           QByteArray::number(picture.compressed.size()) + " >>";
}

QByteArray drawing(const ImagePage& page) {
    const QRectF area = placed(page.picture.size, page.size);
    return "q " + number(area.width()) + " 0 0 " + number(area.height()) + ' ' + number(area.left()) + ' ' + number(area.top()) +
           " cm /Im0 Do Q\n";
}

class PdfBytes {
public:
    PdfBytes() { bytes_ = "%PDF-1.4\n%\xe2\xe3\xcf\xd3\n"; }
    void object(int id, const QByteArray& body) {
        begin(id);
        bytes_ += body + "\nendobj\n";
    }
    void stream(int id, const QByteArray& dictionary, const QByteArray& data) {
        begin(id);
        bytes_ += dictionary;
        bytes_ += "\nstream\n";
        bytes_ += data;
        bytes_ += "\nendstream\nendobj\n";
    }
    QByteArray finished(int infoObject) {
        const qsizetype table = bytes_.size();
        bytes_ += "xref\n0 " + QByteArray::number(offsets_.size() + 1) + "\n0000000000 65535 f \n";
        for (const qsizetype offset : offsets_) bytes_ += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
        bytes_ += "trailer\n<< /Size " + QByteArray::number(offsets_.size() + 1) + " /Root " + reference(catalogueObject) +
                  " /Info " + reference(infoObject) + " >>\nstartxref\n" + QByteArray::number(table) + "\n%%EOF\n";
        return std::move(bytes_);
    }

private:
    // Objects are written in the order of their numbers, so the table lists them as they come.
    void begin(int id) {
        Q_ASSERT(id == offsets_.size() + 1);
        offsets_.append(bytes_.size());
        bytes_ += QByteArray::number(id) + " 0 obj\n";
    }
    QByteArray bytes_;
    QList<qsizetype> offsets_;
};

}  // namespace

QByteArray imagePagePdf(const QList<ImagePage>& pages) {
    PdfBytes pdf;
    pdf.object(catalogueObject, "<< /Type /Catalog /Pages " + reference(pagesObject) + " >>");
    QByteArray kids;
    for (qsizetype i = 0; i < pages.size(); ++i) kids += (i == 0 ? "" : " ") + reference(pageObject(i));
    pdf.object(pagesObject, "<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(pages.size()) + " >>");
    for (qsizetype i = 0; i < pages.size(); ++i) {
        const ImagePage& page = pages[i];
        pdf.object(pageObject(i), "<< /Type /Page /Parent " + reference(pagesObject) + " /MediaBox [0 0 " +
                                      QByteArray::number(page.size.width()) + ' ' + QByteArray::number(page.size.height()) +
                                      "] /Resources << /XObject << /Im0 " + reference(imageObject(i)) + " >> >> /Contents " +
                                      reference(contentObject(i)) + " >>");
        const QByteArray content = drawing(page);
        pdf.stream(contentObject(i), "<< /Length " + QByteArray::number(content.size()) + " >>", content);
        pdf.stream(imageObject(i), imageDictionary(page.picture), page.picture.compressed);
    }
    const int info = pageObject(pages.size());
    pdf.object(info, "<< /Creator (Inkwarden Tandro) >>");
    return pdf.finished(info);
}

}  // namespace iw::note
