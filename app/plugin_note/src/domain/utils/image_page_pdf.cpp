/*
 * Writes a PDF in memory with one picture on each page. numbered() fixes all object numbers first,
 * because pages refer to objects that are written after them; imagePagePdf then writes the objects
 * in just that order through PdfBytes, which notes their offsets for the closing table. A change
 * to the order or number of objects has to be made in both places.
 */
#include <plugin_note/domain/utils/image_page_pdf.h>

#include <QRectF>

#include <optional>

namespace iw::note {
namespace {

// Objects 1 and 2 are the catalogue and the page tree; each page then has three or four (the
// page, its content stream, its image and the image's soft mask, if any), and the document
// information comes last.
constexpr int catalogueObject = 1;
constexpr int pagesObject = 2;

struct PageObjects {
    int page;
    int content;
    int image;
    std::optional<int> mask;
};

struct Numbering {
    QList<PageObjects> pages;
    int info = 0;
};

// With two pages, of which only the first has a mask, the first gets 3 to 6, the second 7 to 9,
// and the document information 10.
Numbering numbered(const QList<ImagePage>& pages) {
    Numbering numbering;
    int next = pagesObject + 1;
    for (const ImagePage& page : pages) {
        numbering.pages.append({next, next + 1, next + 2, page.picture.mask ? std::optional(next + 3) : std::nullopt});
        next += page.picture.mask ? 4 : 3;
    }
    numbering.info = next;
    return numbering;
}

QByteArray number(double value) {
    // Fixed notation, as PDF numbers have no exponent. The four decimals guarantee a point, so
    // chopping zeros cannot reach the whole part: 12.5000 gives 12.5 and 100.0000 gives 100. A
    // tiny negative value ends as "-0" and is turned into "0".
    QByteArray text = QByteArray::number(value, 'f', 4);
    while (text.endsWith('0')) text.chop(1);
    if (text.endsWith('.')) text.chop(1);
    return text == "-0" ? QByteArray("0") : text;
}

QByteArray reference(int object) { return QByteArray::number(object) + " 0 R"; }

// The image's own entries come ready made; only the mask reference and the length are added. The
// length must equal the bytes that stream() writes as data.
QByteArray imageDictionary(const PdfImage& image, std::optional<int> mask) {
    QByteArray dictionary = "<< /Type /XObject /Subtype /Image " + image.entries;
    if (mask) dictionary += " /SMask " + reference(*mask);
    return dictionary + " /Length " + QByteArray::number(image.data.size()) + " >>";
}

// An image in PDF fills a unit square, so the matrix scales it to the fitted size and then moves
// it. PDF measures from the lower edge, yet area.top() fits, because centring makes the upper and
// lower margins equal.
QByteArray drawing(const ImagePage& page) {
    const QRectF area = fittedAndCentred(page.picture.size, page.size);
    return "q " + number(area.width()) + " 0 0 " + number(area.height()) + ' ' + number(area.left()) + ' ' + number(area.top()) +
           " cm /Im0 Do Q\n";
}

// Collects the file's bytes and the offset of each object. Objects must be added with the numbers
// 1, 2, 3 and so on without gaps, and finished() comes last and once, since it moves the bytes
// out.
class PdfBytes {
public:
    // 1.5 for 16-bit samples.
    PdfBytes() { bytes_ = "%PDF-1.5\n%\xe2\xe3\xcf\xd3\n"; }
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
        // Taken before the table is appended, because startxref has to point at the word "xref".
        const qsizetype table = bytes_.size();
        // Entry 0 is the head of the free list and no real object, hence the count of objects plus
        // one, here and in /Size.
        bytes_ += "xref\n0 " + QByteArray::number(offsets_.size() + 1) + "\n0000000000 65535 f \n";
        // Each entry must be exactly 20 bytes long, so the padding to ten digits and the space
        // before the line break both matter.
        for (const qsizetype offset : offsets_) bytes_ += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
        bytes_ += "trailer\n<< /Size " + QByteArray::number(offsets_.size() + 1) + " /Root " + reference(catalogueObject) +
                  " /Info " + reference(infoObject) + " >>\nstartxref\n" + QByteArray::number(table) + "\n%%EOF\n";
        return std::move(bytes_);
    }

private:
    // Objects are written in the order of their numbers, so the table lists them as they come.
    void begin(int id) {
        Q_ASSERT(id == offsets_.size() + 1);
        // Noted before the object's header is appended, so that the offset points at its number.
        offsets_.append(bytes_.size());
        bytes_ += QByteArray::number(id) + " 0 obj\n";
    }
    QByteArray bytes_;
    QList<qsizetype> offsets_;
};

}  // namespace

// A picture of 2000 x 1000 on a page of 600 x 800 becomes 600 x 300, at left 0 and top 250.
QRectF fittedAndCentred(const QSize& picture, const QSize& page) {
    const QSizeF fitted = QSizeF(picture).scaled(QSizeF(page), Qt::KeepAspectRatio);
    return QRectF((page.width() - fitted.width()) / 2, (page.height() - fitted.height()) / 2, fitted.width(), fitted.height());
}

QByteArray imagePagePdf(const QList<ImagePage>& pages) {
    const Numbering numbering = numbered(pages);
    const QList<PageObjects>& objects = numbering.pages;
    PdfBytes pdf;
    pdf.object(catalogueObject, "<< /Type /Catalog /Pages " + reference(pagesObject) + " >>");
    QByteArray kids;
    for (const PageObjects& page : objects) kids += (kids.isEmpty() ? "" : " ") + reference(page.page);
    pdf.object(pagesObject, "<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(pages.size()) + " >>");
    for (qsizetype i = 0; i < pages.size(); ++i) {
        const ImagePage& page = pages[i];
        const PageObjects& ids = objects[i];
        pdf.object(ids.page, "<< /Type /Page /Parent " + reference(pagesObject) + " /MediaBox [0 0 " +
                                 QByteArray::number(page.size.width()) + ' ' + QByteArray::number(page.size.height()) +
                                 "] /Resources << /XObject << /Im0 " + reference(ids.image) + " >> >> /Contents " +
                                 reference(ids.content) + " >>");
        // Built before its stream is written, because the dictionary in front of the data states
        // its length.
        const QByteArray content = drawing(page);
        pdf.stream(ids.content, "<< /Length " + QByteArray::number(content.size()) + " >>", content);
        pdf.stream(ids.image, imageDictionary(page.picture.image, ids.mask), page.picture.image.data);
        // Comes after the image, as numbered() gave the mask the number that follows it.
        if (ids.mask) pdf.stream(*ids.mask, imageDictionary(*page.picture.mask, std::nullopt), page.picture.mask->data);
    }
    pdf.object(numbering.info, "<< /Creator (Inkwarden Tandro) >>");
    return pdf.finished(numbering.info);
}

}  // namespace iw::note
