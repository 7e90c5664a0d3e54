// The knowledge PDF's content as a QTextDocument: the title block and one block per entry.

#include "knowledge_base/core/utils/pdf_export.h"

#include "knowledge_base/sync/core/knowledge_extension.h"

#include <QFileInfo>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QUrl>

namespace iw::knowledge_base {
namespace {

const QColor kGrey(0x9E, 0x9E, 0x9E);
constexpr double kFiveMillimetres = 14.17;

// Appends formatted blocks to the end of a document. It keeps a reference to the document and the
// theme, so both must outlive it. Several writers may follow one another on the same document, as
// the title and each entry do, since each starts at the current end.
class ContentWriter {
public:
    ContentWriter(QTextDocument& document, const PdfPageTheme& theme) : document_(document), cursor_(&document), theme_(theme) {
        // An empty document has one empty block; it takes the first block's formats.
        first_ = document.isEmpty();
        cursor_.movePosition(QTextCursor::End);
    }

    double width() const { return theme_.page.width() - theme_.margins.left() - theme_.margins.right(); }

    void text(const QString& text, double size, double spaceBelow, Qt::Alignment alignment = Qt::AlignLeft,
              bool bold = false, const QColor& colour = Qt::black, double lineSpacing = 0) {
        QTextBlockFormat block;
        block.setAlignment(alignment);
        block.setBottomMargin(spaceBelow);
        // LineDistanceHeight adds the distance to the line's natural height, so 10 means 10 extra
        // units between lines, whatever the font size.
        if (lineSpacing > 0) block.setLineHeight(lineSpacing, QTextBlockFormat::LineDistanceHeight);
        QTextCharFormat characters;
        QFont font;
        font.setFamilies(theme_.families);
        font.setPointSizeF(size);
        font.setBold(bold);
        characters.setFont(font);
        characters.setForeground(colour);
        next(block, characters);
        cursor_.insertText(text);
    }

    // A rule of the thickness in a band 16 pt high, over the whole width: an empty block of
    // that height filled with the colour (drawn as a rectangle, no picture).
    void rule(const QColor& colour, double thickness, double spaceBelow) {
        QTextBlockFormat block;
        block.setBackground(colour);
        // The two margins and the thickness add up to the 16 of the band. A thickness of 3 gives
        // 6.5 above and 6.5 below, to which spaceBelow is added: 46.5 for the title's 40.
        block.setTopMargin((16 - thickness) / 2);
        block.setBottomMargin((16 - thickness) / 2 + spaceBelow);
        block.setLineHeight(thickness, QTextBlockFormat::FixedHeight);
        QTextCharFormat characters;
        QFont font;
        font.setPointSizeF(1);
        characters.setFont(font);
        next(block, characters);
    }

    // The picture, centred, widthPoints wide with its aspect ratio.
    void picture(const QImage& picture, double widthPoints, double spaceBelow) {
        // A null image has width 0 and would divide by zero in the height below.
        if (picture.width() == 0) return;
        // Each picture has a block of its own, so the block count names it.
        const QString name = QStringLiteral("picture:%1").arg(document_.blockCount());
        document_.addResource(QTextDocument::ImageResource, QUrl(name), picture);
        // The height follows from the width: a picture of 2000 by 500 pixels at 1000 wide becomes
        // 250 high.
        image(name, widthPoints, widthPoints * picture.height() / picture.width(), spaceBelow, Qt::AlignHCenter);
    }

private:
    // Starts the next block. The very first one reuses the empty block a new document already has;
    // inserting there would leave a blank line at the top.
    void next(const QTextBlockFormat& block, const QTextCharFormat& characters) {
        if (first_) {
            cursor_.setBlockFormat(block);
            // The block's character format governs the block while it is empty, the cursor's the
            // text inserted next, so both are set.
            cursor_.setBlockCharFormat(characters);
            cursor_.setCharFormat(characters);
            first_ = false;
        } else {
            cursor_.insertBlock(block, characters);
        }
    }
    void image(const QString& name, double width, double height, double spaceBelow, Qt::Alignment alignment = Qt::AlignLeft) {
        QTextBlockFormat block;
        block.setAlignment(alignment);
        block.setBottomMargin(spaceBelow);
        next(block, QTextCharFormat());
        QTextImageFormat format;
        format.setName(name);
        format.setWidth(width);
        format.setHeight(height);
        cursor_.insertImage(format);
    }

    QTextDocument& document_;
    QTextCursor cursor_;
    const PdfPageTheme& theme_;
    bool first_ = true;
};

// The source shown above an entry, or an empty string when there is none to show. For types 1 and
// 2 it is the file name, with the page if one can be parsed; type 4 gives a fixed label.
QString sourceLine(const db::KnowledgeData& entry, const PdfLabels& labels) {
    if ((entry.sourceType == 1 || entry.sourceType == 2) && entry.sourcePath && !entry.sourcePath->isEmpty()) {
        // QFileInfo splits only at forward slashes on Linux, so Windows paths are converted first:
        // C:\docs\a.pdf gives a.pdf.
        const QString name = QFileInfo(QString(*entry.sourcePath).replace(u'\\', u'/')).fileName();
        const std::optional<std::int64_t> page = KnowledgeExtension::parsePage(entry);
        if (!page) return name;
        // The parsed page counts from zero, so page 4 is shown as 5.
        return name + QStringLiteral(" - ") + QString(labels.pageTemplate).replace(QStringLiteral("%s"), QString::number(*page + 1));
    }
    if (entry.sourceType == 4) return labels.createdByMe;
    return {};
}

}  // namespace

PdfPageTheme PdfExporter::_myPageTheme(QStringList families) {
    PdfPageTheme theme;
    theme.families = std::move(families);
    return theme;
}

void PdfExporter::_buildMultipleContent(QTextDocument& document, const QList<KnowledgeDataWithImage>& entries,
                                        const QString& title, const PdfLabels& labels, const PdfPageTheme& theme) {
    // Without a title the document starts straight with the first entry, whose writer then takes
    // over the empty first block.
    if (!title.isEmpty()) {
        ContentWriter writer(document, theme);
        writer.text(title, 48, 20, Qt::AlignHCenter);
        writer.rule(Qt::black, 3, 40);
    }
    for (const KnowledgeDataWithImage& entry : entries) _buildContent(document, entry, labels, theme);
}

// Writes one entry in the order source, author, content, annotation and closing rule. Source,
// author and annotation vanish entirely when empty, leaving no gap; content and rule are written
// in every case.
void PdfExporter::_buildContent(QTextDocument& document, const KnowledgeDataWithImage& entry, const PdfLabels& labels,
                                const PdfPageTheme& theme) {
    ContentWriter writer(document, theme);
    const db::KnowledgeData& data = entry.data;
    if (const QString source = sourceLine(data, labels); !source.isEmpty()) writer.text(source, 26, 25);
    if (const std::optional<QString> author = KnowledgeExtension::author(data); author && !author->isEmpty())
        writer.text(labels.author + *author, 26, 25);
    // The space below adds up to 14.17 + 43 = 57.17.
    writer.text(data.content, 34, kFiveMillimetres + 43, Qt::AlignJustify, false, Qt::black, 10);
    const QString comment = data.commentStr.value_or(QString());
    // One heading serves both the comment and the handwriting, so a picture without a comment
    // still gets it.
    if (!comment.isEmpty() || !entry.image.isNull()) {
        writer.text(labels.annotation, 32, 25, Qt::AlignLeft, true, kGrey);
        if (!comment.isEmpty()) writer.text(comment, 28, kFiveMillimetres + 25, Qt::AlignJustify, false, Qt::black, 10);
        // The image is scaled to 1000 units whatever its pixel width, so small crops are enlarged.
        if (!entry.image.isNull()) writer.picture(entry.image, 1000, 52);
    }
    writer.rule(kGrey, 1, 56);
}

}  // namespace iw::knowledge_base
