#pragma once
// The PDF of knowledge entries: an optional title, then each entry's source, author, content,
// comment and the cropped picture of its handwritten comment, on 1404 x 1872 pt pages with
// 80 pt margins and the page number below. The document is a QTextDocument drawn page by page
// onto a QPdfWriter in a worker that works on copies; the pictures are prepared in parallel;
// the engine then sets the file's Producer to "Inkwarden Tandro".

#include "lib_base/database/tables/knowledge.h"

#include <QImage>
#include <QList>
#include <QMarginsF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QTextDocument;

namespace iw::knowledge_base {

struct PdfPageTheme {
    QSizeF page{1404, 1872};
    QMarginsF margins{80, 80, 80, 80};
    QStringList families;  // base first, then the fallbacks
};

// One entry and its cropped handwriting picture, opaque over white (null for none).
struct KnowledgeDataWithImage {
    db::KnowledgeData data;
    QImage image;
};

// The labels in the current language.
struct PdfLabels {
    QString annotation;
    QString author;
    QString pageTemplate;  // with "%s" for the page number
    QString createdByMe;
};

class PdfExporter {
public:
    // Writes the PDF of the entries to outputPath (created or replaced through a temporary
    // beside it, which goes on every path). The fonts are kept in "<supportFolder>/font_cache".
    // Throws IwError on a failure.
    static QCoro::Task<> exportMultiplePdf(QList<db::KnowledgeData> entries, QString outputPath, QString supportFolder,
                                           QString title);

    // A free file name in the folder for the title: "<name>.<extension>", else "<name>_<n>.<extension>".
    static QCoro::Task<QString> getUniqueFileName(QString folder, QString title, QString extension);
    // The longest prefix of the name within limit bytes, each UTF-16 unit counted by its own
    // UTF-8 length (a surrogate 3 bytes, so an emoji 6); a surrogate pair is kept or cut whole.
    static QString _cutFileNameUtf8(const QString& name, int limit);

    static PdfPageTheme _myPageTheme(QStringList families);
    // Fills the document; its layout must measure on the PDF writer (one unit a point).
    static void _buildMultipleContent(QTextDocument& document, const QList<KnowledgeDataWithImage>& entries,
                                      const QString& title, const PdfLabels& labels, const PdfPageTheme& theme);
    static void _buildContent(QTextDocument& document, const KnowledgeDataWithImage& entry, const PdfLabels& labels,
                              const PdfPageTheme& theme);

    // Benchmark seam: told the milliseconds of each step of an export as it ends ("pictures",
    // "layout", "writing", "producer"), on the thread that ran it. Empty: none.
    using StepObserver = std::function<void(const char* step, double milliseconds)>;
    static void observeSteps(StepObserver observer);
};

}  // namespace iw::knowledge_base
