// The capped layout with bold pieces: a cut last line that holds a bold match still ends in
// "…" inside the width, and the pieces do not change which text the lines show.

#include "lib_base/ui/capped_text_layout.h"

#include <QFont>
#include <QFontMetricsF>
#include <QTextCharFormat>
#include <gtest/gtest.h>

namespace iw::ui {
namespace {

TEST(CappedTextLayout, BoldPiecesInTheCutLastLineStayInsideTheWidth) {
    const QString text = QStringLiteral("wide words of a long excerpt ").repeated(12);
    QTextCharFormat bold;
    bold.setFontWeight(700);
    QFont font;
    font.setPixelSize(14);
    struct Row {
        const char* name;
        QList<QTextLayout::FormatRange> formats;
    };
    const Row rows[] = {
        {"plain", {}},
        {"the last line bold", {{0, static_cast<int>(text.size()), bold}}},
        {"a match in the second line", {{40, 10, bold}}},
    };
    const qreal width = 200;
    CappedTextLayout plain(text, font, 2);
    plain.layout(width);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CappedTextLayout layout(text, font, 2, {}, row.formats);
        layout.layout(width);
        const QStringList lines = layout.lineTexts();
        ASSERT_EQ(lines.size(), 2);
        EXPECT_TRUE(lines.back().endsWith(QChar(0x2026)));
        QFont drawn = font;
        if (!row.formats.isEmpty()) drawn.setWeight(QFont::Bold);
        EXPECT_LE(QFontMetricsF(drawn).horizontalAdvance(lines.back()), width) << "the cut line as drawn";
        if (row.formats.isEmpty()) {
            EXPECT_EQ(lines, plain.lineTexts());
        }
    }
}

}  // namespace
}  // namespace iw::ui
