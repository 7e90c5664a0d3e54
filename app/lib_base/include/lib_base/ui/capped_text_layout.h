#pragma once
// Wrapped text that shows at most a given number of lines, the last one ending in "…" when
// the text goes on. QLabel cannot cap its lines, so widgets that must do so draw through this.
//
// Lines are 1.0 em apart (the font's pixel size), the glyphs placed in each line box in the
// proportion of the font's ascent to descent. The first line may leave room at its start for
// an inline box (an icon): that line is at least the box's height, its text centred in it.
// Format ranges (bold pieces, say) apply to the text as given, the cut last line included.

#include <QFont>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QTextLayout>

#include <memory>

class QPainter;

namespace iw::ui {

struct InlineLeadingBox {
    QSizeF size;       // empty: no box
    qreal gap = 0;     // space between the box and the text of the first line
};

class CappedTextLayout {
public:
    CappedTextLayout(const QString& text, const QFont& font, int maxLines, InlineLeadingBox leading = {},
                     QList<QTextLayout::FormatRange> formats = {});
    ~CappedTextLayout();

    // Lays the text out within the width; returns the size it takes, leading box included.
    QSizeF layout(qreal width);

    // After layout(): the texts of the shown lines (an empty text shows no line).
    QStringList lineTexts() const;
    // The vertical centre of the first line, where the leading box sits.
    qreal firstLineCentre() const;
    void draw(QPainter& painter, QPointF topLeft) const;

private:
    qreal lineTop(int index) const;
    qreal baseline(int index) const;

    QString text_;
    QFont font_;
    int maxLines_;
    InlineLeadingBox leading_;
    QList<QTextLayout::FormatRange> formats_;
    qreal lineStep_;
    qreal ascentShare_;
    std::unique_ptr<QTextLayout> layout_;
    std::unique_ptr<QTextLayout> cutLayout_;  // the cut last line with its share of the formats
    int drawnLines_ = 0;  // lines of layout_ drawn as they are
    QString cutLastLine_;  // the elided last line, when the text is cut
};

}  // namespace iw::ui
