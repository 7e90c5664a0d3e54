/*
 * Exports knowledge entries, with their handwriting, to one PDF. exportMultiplePdf starts the
 * preparation of all pictures, collects them in entry order, loads the fonts and then hands copies
 * of everything to one worker. There writeDocument lays out and paints a temporary PDF with Qt,
 * and setProducer reopens it with the PDF engine to set the metadata and save it to the target.
 * The worker's steps report failure as text, empty meaning success, and exportMultiplePdf turns
 * that text into an IwError. The font cache and the step observer are shared by the whole process.
 */
#include "knowledge_base/core/utils/pdf_export.h"

#include "knowledge_base/core/constants/constants.h"
#include "knowledge_base/core/utils/kept_crop.h"
#include "knowledge_base/core/utils/log.h"
#include "knowledge_base/core/utils/mark_util.h"
#include "knowledge_base/core/utils/pdf_file_cache.h"
#include "knowledge_base/core/utils/pdf_fonts.h"
#include "knowledge_base/sync/core/knowledge_extension.h"

#include "core/iw_error.h"
#include "lib_base/translation.h"
#include "pdf_engine_binding/pdf_engine.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QTextDocument>
#include <QtConcurrent/QtConcurrentRun>
#include <qcoro/qcorofuture.h>

#include <chrono>
#include <memory>

namespace iw::knowledge_base {
namespace {

constexpr const char* kProducer = "Inkwarden Tandro";
constexpr double kFooterSize = 28;
constexpr double kFooterGap = 20;

// The process's font cache: the first export fixes its folder.
std::unique_ptr<PdfFileCache>& fontCache() {
    static std::unique_ptr<PdfFileCache> cache;
    return cache;
}

PdfExporter::StepObserver& stepObserver() {
    static PdfExporter::StepObserver observer;
    return observer;
}

// Tells the observer, if any, the time since the step began and starts the next one.
void stepEnded(const char* step, std::chrono::steady_clock::time_point& began) {
    const auto now = std::chrono::steady_clock::now();
    if (stepObserver()) stepObserver()(step, std::chrono::duration<double, std::milli>(now - began).count());
    // Moving the caller's start time forward makes each step's figure exclude the steps before it.
    began = now;
}

// A null image means there is nothing to draw: no mark path, no such file, or no thumbnail. The
// content builder then leaves the picture out.
QCoro::Task<QImage> preparePicture(db::KnowledgeData entry) {
    // The key is read before the entry is moved into markFilePath; afterwards the entry's fields
    // could no longer be relied on.
    const QString key = entry.handwriteMD5.value_or(QString());
    QCoro::Task<std::optional<QString>> locating = KnowledgeExtension::markFilePath(std::move(entry));
    const std::optional<QString> markPath = co_await std::move(locating);
    if (!markPath || !QFileInfo::exists(*markPath)) co_return QImage();
    QCoro::Task<std::optional<QString>> rendering = MarkUtil::loadMark(*markPath, key);
    const std::optional<QString> png = co_await std::move(rendering);
    if (!png) co_return QImage();
    QFuture<QImage> cropping = QtConcurrent::run([path = *png] { return keptCrop(path); });
    co_return co_await std::move(cropping);
}

// On a worker: the document drawn page by page into the temporary PDF; "" or the failure.
QString writeDocument(const QList<KnowledgeDataWithImage>& entries, const QString& title, const PdfLabels& labels,
                      const PdfPageTheme& theme, const QString& path) {
    auto began = std::chrono::steady_clock::now();
    QPdfWriter writer(path);
    writer.setResolution(72);  // one unit a point
    writer.setPageSize(QPageSize(theme.page, QPageSize::Point));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setCreator(QString::fromLatin1(kProducer));
    QFont footerFont;
    footerFont.setFamilies(theme.families);
    footerFont.setPointSizeF(kFooterSize);
    // Measured against the writer, so the height is in the units the painter uses later.
    const double footerHeight = QFontMetricsF(footerFont, &writer).height();
    // The text area is what margins, gap and footer leave. With a page 1000 high, margins of 50
    // above and below and a footer 40 high, it is 1000 - 50 - 50 - 20 - 40 = 840.
    const QSizeF content(theme.page.width() - theme.margins.left() - theme.margins.right(),
                         theme.page.height() - theme.margins.top() - theme.margins.bottom() - kFooterGap - footerHeight);

    QTextDocument document;
    // The layout has to measure text for the writer; with the screen's resolution, line breaks and
    // heights would not fit the painted page.
    document.documentLayout()->setPaintDevice(&writer);
    // QTextDocument adds a margin of its own by default. The page margins are applied while
    // painting, so this one has to be zero.
    document.setDocumentMargin(0);
    document.setPageSize(content);
    PdfExporter::_buildMultipleContent(document, entries, title, labels, theme);
    // Asking for the page count completes the layout, so the "layout" step covers all of that
    // work.
    const int pages = document.pageCount();
    stepEnded("layout", began);

    QPainter painter;
    if (!painter.begin(&writer)) return QStringLiteral("cannot write ") + path;
    // Without it Qt stores pictures as JPEG, which blurs the strokes of handwriting.
    painter.setRenderHint(QPainter::LosslessImageRendering);
    for (int page = 0; page < pages; ++page) {
        // The writer already stands on its first page, so a new one is begun only from the second
        // on. On an early return the painter is destroyed before the document and the writer,
        // being declared after them.
        if (page > 0 && !writer.newPage()) return QStringLiteral("cannot add a page to ") + path;
        // The document is one tall strip, and this is the slice for the page. With a content
        // height of 840, page index 2 covers 1680 to 2520.
        const QRectF area(0, page * content.height(), content.width(), content.height());
        painter.save();
        // Moves the slice's top to the top margin: with a margin of 50 and a slice starting at
        // 1680 the shift is 50 - 1680 = -1630, so 1680 lands on 50. The area passed to
        // drawContents stays in document coordinates.
        painter.translate(theme.margins.left(), theme.margins.top() - area.top());
        document.drawContents(&painter, area);
        // The footer is placed in page coordinates, so the shift must be undone first.
        painter.restore();
        painter.setFont(footerFont);
        painter.setPen(Qt::black);
        painter.drawText(QRectF(theme.margins.left(), theme.margins.top() + content.height() + kFooterGap, content.width(),
                                footerHeight),
                         Qt::AlignHCenter | Qt::AlignTop, QString::number(page + 1));
    }
    // The painter must end before setProducer opens the file, since that is when the writer
    // completes the PDF.
    const bool finished = painter.end();
    stepEnded("writing", began);
    return finished ? QString() : QStringLiteral("cannot finish ") + path;
}

// On the same worker: the engine sets the Producer and saves the temporary onto the target
// through its sibling write.
QString setProducer(const QString& from, const QString& to) {
    auto began = std::chrono::steady_clock::now();
    MuPdfInst* inst = pdf_engine::newPdfInst();
    QString failure;
    // A std::exception becomes the failure text instead of leaving the function, so the instance
    // is still freed and the step still reported.
    try {
        if (pdf_engine::loadDocument(inst, from) != 0) failure = QStringLiteral("cannot open ") + from;
        else if (!pdf_engine::setMetadata(inst, QStringLiteral("info:Producer"), QString::fromLatin1(kProducer)))
            failure = QStringLiteral("cannot set the producer");
        else pdf_engine::save(inst, to);
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    }
    pdf_engine::freePdfInst(inst);
    stepEnded("producer", began);
    return failure;
}

}  // namespace

QCoro::Task<> PdfExporter::exportMultiplePdf(QList<db::KnowledgeData> entries, QString outputPath, QString supportFolder,
                                             QString title) {
    const QString fontFolder = QDir(supportFolder).filePath(QStringLiteral("font_cache"));
    if (!QDir().mkpath(fontFolder)) throw IwError(QStringLiteral("PdfExporter cannot make ") + fontFolder);
    if (!fontCache()) fontCache() = std::make_unique<PdfFileCache>(fontFolder);

    // Every entry's picture at once, kept in the entries' order.
    auto began = std::chrono::steady_clock::now();
    std::vector<QCoro::Task<QImage>> preparing;
    preparing.reserve(std::size_t(entries.size()));
    // A QCoro task starts running when it is called, so this loop sets all the pictures going. The
    // next loop only collects the results, and awaiting by index keeps each image with its entry
    // whichever finishes first.
    for (const db::KnowledgeData& entry : std::as_const(entries)) preparing.push_back(preparePicture(entry));
    QList<KnowledgeDataWithImage> withImages;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        QImage image = co_await std::move(preparing[std::size_t(i)]);
        withImages.append({entries[i], std::move(image)});
    }
    stepEnded("pictures", began);

    const PdfLabels labels{KnowledegStrings::annotation(), iw::tr(QStringLiteral("digest_knowledge_label_author")),
                           KnowledegStrings::pageNumber(QStringLiteral("%s")),
                           iw::tr(QStringLiteral("digest_source_type_created_by_me"))};
    QCoro::Task<QStringList> loading = loadPdfFonts(*fontCache());
    // The families must be registered before the worker starts, because the layout and the footer
    // both choose their fonts from this theme.
    const PdfPageTheme theme = _myPageTheme(co_await std::move(loading));

    // The Qt file is a temporary beside the target; it goes whatever happens.
    const QString temporary = outputPath + QStringLiteral(".qt.pdf");
    // Everything is captured by value, so the worker owns what it reads.
    QFuture<QString> writing = QtConcurrent::run([withImages, title, labels, theme, temporary, outputPath] {
        QString failure = writeDocument(withImages, title, labels, theme, temporary);
        // The target is only touched once the temporary has been written without failure.
        if (failure.isEmpty()) failure = setProducer(temporary, outputPath);
        QFile::remove(temporary);
        return failure;
    });
    const QString failure = co_await std::move(writing);
    if (!failure.isEmpty()) {
        logd(QStringLiteral("PdfExporter exportMultiplePdf failed ") + failure);
        throw IwError(QStringLiteral("PdfExporter: ") + failure);
    }
}

void PdfExporter::observeSteps(StepObserver observer) { stepObserver() = std::move(observer); }

}  // namespace iw::knowledge_base
